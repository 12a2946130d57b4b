/*
 * Turns plain values and server answers into the panel's decisions and its info line texts. The
 * two target functions settle, before a request is sent, whether there is an address or a refusal;
 * send_report() and refresh_info() word what came back. Text from outside is shortened before
 * display.
 */
#include <buddyboard/panel_logic.h>
#include <buddyboard/panel_texts.h>

#include <algorithm>

namespace buddyboard {

std::string trimmed(const std::string& text) {
  return QString::fromStdString(text).trimmed().toStdString();
}

SendTarget typed_send_target(const std::string& typed, bool chinese) {
  const std::string address = trimmed(typed);
  if (address.empty()) return {std::nullopt, texts::ENTER_EMAIL.q(chinese)};
  return {address, {}};
}

SendTarget host_send_target(const ServerId& host_id, const std::string& email,
                            const std::vector<Json>& friend_ids, bool chinese) {
  // The host_id test must come first, since the lambda dereferences it. Ids are compared by their
  // text form, so a friend id of 7 matches a host id of "7".
  if (host_id && std::any_of(friend_ids.begin(), friend_ids.end(),
                             [&](const Json& id) { return same_id(id, *host_id); }))
    return {std::nullopt, texts::ALREADY_FRIENDS.q(chinese)};
  // Trimming serves only this emptiness test; the address is returned with any white space it came
  // with.
  if (trimmed(email).empty()) return {std::nullopt, texts::NO_EMAIL.q(chinese)};
  return {email, {}};
}

SendReport send_report(const buddyline::ActionResult& result, const std::string& address,
                       bool chinese) {
  if (!result.ok)
    return {SendOutcome::failed, info_text(message_of(result.record, texts::SEND_FAILED))};
  const QString shown = QString::fromStdString(shown_text(address, NAME_SHOWN_MAX));
  // A missing, null or false "exists" counts as no account, although the call itself succeeded.
  if (!truthy_of(result.record, "exists")) {
    return {SendOutcome::no_account,
            texts::NOT_FOUND_PREFIX.q(chinese) + shown + texts::NOT_FOUND_SUFFIX.q(chinese)};
  }
  return {SendOutcome::sent, texts::REQUEST_SENT.q(chinese) + shown};
}

QString refresh_info(const std::vector<std::string>& failures, int rows,
                     const std::string& carried_message, bool chinese) {
  if (!failures.empty()) {
    std::string joined;
    // The separator goes in only once something is there: "a" and "b" give "a; b".
    for (const std::string& f : failures) joined += (joined.empty() ? "" : "; ") + f;
    return info_text(joined);
  }
  if (!carried_message.empty()) return info_text(carried_message);
  return texts::LOADED_PREFIX.q(chinese) + QString::number(rows) + texts::LOADED_SUFFIX.q(chinese);
}

QString together_info(bool ticked, const std::string& nickname, bool chinese) {
  // The name is cut before it is joined, so a long nickname cannot push out the words after it.
  const QString name = QString::fromStdString(shown_text(nickname, NAME_SHOWN_MAX));
  if (ticked) return texts::INVITING_PREFIX.q(chinese) + name + texts::INVITING_SUFFIX.q(chinese);
  return texts::CANCELLED_PREFIX.q(chinese) + name + texts::CANCELLED_SUFFIX.q(chinese);
}

QString info_text(const std::string& text) {
  return QString::fromStdString(shown_text(text, INFO_SHOWN_MAX));
}

}  // namespace buddyboard
