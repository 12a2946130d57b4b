/*
 * Builds the two shapes of callback record as ordered JSON objects, whose members keep the order
 * they are added in; a record made with "error" carries no code.
 */
#include <tarnwick/signin/callback_result.h>

#include <nlohmann/json.hpp>

namespace tarnwick::signin {

Json success_result(const std::string& code, const std::string& code_verifier,
                    const std::string& redirect_uri) {
  Json record = Json::object();
  record["code"] = code;
  record["code_verifier"] = code_verifier;
  record["redirect_uri"] = redirect_uri;
  return record;
}

Json error_result(std::string_view error) {
  Json record = Json::object();
  record["error"] = std::string(error);
  return record;
}

}  // namespace tarnwick::signin
