/*
 * Two stores answer the same get and set calls: one works on the running process's variables
 * through Qt, the other on a map in memory under a mutex.
 */
#include <tarnwick/shell/environment.h>

#include <QByteArray>
#include <QtGlobal>

#include <utility>

namespace tarnwick::shell {

std::optional<std::string> ProcessEnvironment::get(const std::string& name) const {
  // This check comes first because qgetenv gives an empty array both for a missing variable and
  // for one set to empty text.
  if (!qEnvironmentVariableIsSet(name.c_str())) return std::nullopt;
  return qgetenv(name.c_str()).toStdString();
}

void ProcessEnvironment::set(const std::string& name, const std::string& value) {
  qputenv(name.c_str(), QByteArray::fromStdString(value));
}

Environment& process_environment() {
  static ProcessEnvironment env;
  return env;
}

ScriptedEnvironment::ScriptedEnvironment(std::map<std::string, std::string> values)
    : values_(std::move(values)) {}

std::optional<std::string> ScriptedEnvironment::get(const std::string& name) const {
  std::lock_guard lock(mutex_);
  const auto it = values_.find(name);
  if (it == values_.end()) return std::nullopt;
  return it->second;
}

void ScriptedEnvironment::set(const std::string& name, const std::string& value) {
  std::lock_guard lock(mutex_);
  values_[name] = value;
}

std::map<std::string, std::string> ScriptedEnvironment::values() const {
  std::lock_guard lock(mutex_);
  // The copy is made while the lock is held, so later set calls do not change it.
  return values_;
}

}  // namespace tarnwick::shell
