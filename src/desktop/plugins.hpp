// The shell plugins the program registers, in the order start-up needs them.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/log.hpp"
#include "core/states.hpp"
#include "platform/single_instance.hpp"
#include "shell/app.hpp"

namespace vantor::desktop {

// The deep link the program was started with or last received.
struct DeepLinkState : Locked<std::optional<std::string>> {};

// The URL in args[1] when its scheme is one of `schemes`.
std::optional<std::string> deep_link_from_args(const std::vector<std::string>& args,
                                               const std::vector<std::string>& schemes);

// Called on the main thread for every second launch, after the deep-link plugin saw it.
using SecondInstanceCallback =
    std::function<void(shell::App&, const std::vector<std::string>& args, const std::string& cwd)>;

class SingleInstancePlugin final : public shell::Plugin {
 public:
  explicit SingleInstancePlugin(SecondInstanceCallback cb) : cb_(std::move(cb)) {}
  std::string name() const override { return "single-instance"; }
  Status setup(shell::App& app) override;

 private:
  SecondInstanceCallback cb_;
  std::unique_ptr<platform::SingleInstance> instance_;
};

class LogPlugin final : public shell::Plugin {
 public:
  std::string name() const override { return "log"; }
  Status setup(shell::App& app) override;
};

class DeepLinkPlugin final : public shell::Plugin {
 public:
  std::string name() const override { return "deep-link"; }
  Status setup(shell::App& app) override;
  // A second launch's arguments: a link of ours becomes current and is announced.
  static void handle_args(shell::App& app, const std::vector<std::string>& args);
};

// Plugins whose work is done by the shell backend; registering them keeps the order.
class NamedPlugin final : public shell::Plugin {
 public:
  explicit NamedPlugin(std::string name) : name_(std::move(name)) {}
  std::string name() const override { return name_; }
  Status setup(shell::App&) override { return {}; }

 private:
  std::string name_;
};

}  // namespace vantor::desktop
