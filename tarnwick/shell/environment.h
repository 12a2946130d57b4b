// The process environment as the start-up reads and writes it, behind an interface so that a test
// can run the load with a scripted environment.
#pragma once

#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace tarnwick::shell {

class Environment {
 public:
  virtual ~Environment() = default;
  virtual std::optional<std::string> get(const std::string& name) const = 0;
  virtual void set(const std::string& name, const std::string& value) = 0;
  bool has(const std::string& name) const { return get(name).has_value(); }
};

// The real process environment (through Qt's thread-safe accessors).
class ProcessEnvironment : public Environment {
 public:
  std::optional<std::string> get(const std::string& name) const override;
  void set(const std::string& name, const std::string& value) override;
};

Environment& process_environment();

class ScriptedEnvironment : public Environment {
 public:
  ScriptedEnvironment() = default;
  explicit ScriptedEnvironment(std::map<std::string, std::string> values);
  std::optional<std::string> get(const std::string& name) const override;
  void set(const std::string& name, const std::string& value) override;
  std::map<std::string, std::string> values() const;

 private:
  mutable std::mutex mutex_;
  std::map<std::string, std::string> values_;
};

}  // namespace tarnwick::shell
