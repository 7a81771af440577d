/*
 * Turns a JSON report into a typed Report and applies it to the app's after-stop flow.
 * parse_report stops at the first problem and returns its message; apply_after_stop_report drops
 * reports of an outdated generation, then either stores settings or feeds an event to the state
 * machine. after_stop_report joins the two as a command and replies null even when the report was
 * dropped or changed nothing.
 */
#include <algorithm>
#include <map>
#include <set>

#include "after_stop/flow.hpp"
#include "shell/invoke_body.hpp"
#include "widget/generation.hpp"
#include "widget/widget_ops.hpp"

namespace vantor::after_stop {
namespace {

std::string expected_bool(const shell::Json& v) {
  return "invalid type: " + shell::describe_json(v) + ", expected a boolean";
}
std::string expected_string(const shell::Json& v) {
  return "invalid type: " + shell::describe_json(v) + ", expected a string";
}

// Typed access to required fields. It holds only a reference, so the JSON must outlive it. An
// explicit null counts as a wrong type, not as a missing field.
struct Fields {
  const shell::Json& j;
  Result<bool> boolean(const char* key) const {
    auto it = j.find(key);
    if (it == j.end()) return error(std::string("missing field `") + key + "`");
    if (!it->is_boolean()) return error(expected_bool(*it));
    return it->get<bool>();
  }
  Result<std::string> string(const char* key) const {
    auto it = j.find(key);
    if (it == j.end()) return error(std::string("missing field `") + key + "`");
    if (!it->is_string()) return error(expected_string(*it));
    return it->get<std::string>();
  }
};

}  // namespace

// The repeated keys come in separately because a lookup in j yields one value per key and cannot
// tell that a key was given twice.
Result<Report> parse_report(const shell::Json& j, const std::vector<std::string>& repeated) {
  if (!j.is_object()) return error("invalid type: " + shell::describe_json(j) + ", expected a map");
  auto twice = [&repeated](const char* key) {
    return std::find(repeated.begin(), repeated.end(), key) != repeated.end();
  };
  if (twice("type")) return error("duplicate field `type`");
  auto type = j.find("type");
  if (type == j.end()) return error("missing field `type`");
  if (!type->is_string()) return error(expected_string(*type));
  static const std::set<std::string> variants = {
      "configure", "configureDefault", "stoppedHere", "assigned",     "upload",
      "raiseAsk",  "dismiss",          "shortAnswer", "reflectStart", "reflectDone"};
  Report r;
  r.type = type->get<std::string>();
  if (!variants.count(r.type))
    return error("unknown variant `" + r.type +
                 "`, expected one of `configure`, `configureDefault`, `stoppedHere`, `assigned`, "
                 "`upload`, `raiseAsk`, `dismiss`, `shortAnswer`, `reflectStart`, `reflectDone`");
  // Types that carry no fields are absent. Only keys listed for the report's own type are checked
  // for repeats, so a repeated unrelated key passes. The check runs before any value is read: an
  // upload with family twice and no outcome reports the duplicate.
  static const std::map<std::string, std::vector<const char*>> fields = {
      {"configure", {"enabled", "askClient", "reflect"}},
      {"configureDefault", {"enabled", "askClient", "reflect"}},
      {"assigned", {"family"}},
      {"upload", {"family", "outcome"}},
      {"raiseAsk", {"family"}},
      {"shortAnswer", {"save"}},
      {"reflectDone", {"ok"}},
  };
  if (auto known = fields.find(r.type); known != fields.end())
    for (const char* key : known->second)
      if (twice(key)) return error(std::string("duplicate field `") + key + "`");
  Fields f{j};
  if (r.type == "configure" || r.type == "configureDefault") {
    auto e = f.boolean("enabled");
    if (!e) return e.error();
    auto a = f.boolean("askClient");
    if (!a) return a.error();
    auto rf = f.boolean("reflect");
    if (!rf) return rf.error();
    // The fourth flag cannot be set by a report; it starts as false.
    r.flags = {*e, *a, *rf, false};
  } else if (r.type == "assigned") {
    // Here family is optional: missing and null both leave r.family empty, which step takes as
    // matching the current family. Any other non-string value is an error.
    auto it = j.find("family");
    if (it != j.end() && !it->is_null()) {
      if (!it->is_string()) return error(expected_string(*it));
      r.family = it->get<std::string>();
    }
  } else if (r.type == "upload") {
    auto fam = f.string("family");
    if (!fam) return fam.error();
    auto out = f.string("outcome");
    if (!out) return out.error();
    auto o = parse_outcome(*out);
    if (!o)
      return error("unknown variant `" + *out +
                   "`, expected one of `saved`, `failed`, `attention`, `cancelled`, `offline`, "
                   "`signedOut`, `resumed`");
    // upload and raiseAsk set family on every successful parse; apply_after_stop_report relies on
    // this when it dereferences r.family.
    r.family = *fam;
    r.outcome = *o;
  } else if (r.type == "raiseAsk") {
    auto fam = f.string("family");
    if (!fam) return fam.error();
    r.family = *fam;
  } else if (r.type == "shortAnswer") {
    auto s = f.boolean("save");
    if (!s) return s.error();
    r.value = *s;
  } else if (r.type == "reflectDone") {
    auto ok = f.boolean("ok");
    if (!ok) return ok.error();
    r.value = *ok;
  }
  return r;
}

// With a generation, the report counts only if it equals the widget's current one: 2 is dropped
// when the current is 3. Without one the check is skipped, which configure alone does not accept.
void apply_after_stop_report(shell::App& app, const Report& r, std::optional<uint64_t> generation) {
  if (generation) {
    auto g = app.states().try_get<widget::WidgetGeneration>();
    // With no WidgetGeneration registered the current value reads as 0. The test for 0 below then
    // rejects every given generation instead of letting 0 match.
    uint64_t current = g ? g->current.load() : 0;
    if (*generation == 0 || *generation != current) return;
  }
  auto& f = flow(app);
  if (r.type == "configure") {
    // Session settings belong to one widget generation, so a configure that names none is ignored.
    if (!generation) return;
    std::lock_guard lock(f.mu);
    // Assigned one by one so that stopped_here, which another report sets, keeps its value.
    f.session.enabled = r.flags.enabled;
    f.session.ask_client = r.flags.ask_client;
    f.session.reflect = r.flags.reflect;
  } else if (r.type == "configureDefault") {
    f.default_enabled = r.flags.enabled;
    f.default_ask_client = r.flags.ask_client;
    f.default_reflect = r.flags.reflect;
  } else if (r.type == "stoppedHere") {
    std::lock_guard lock(f.mu);
    f.session.stopped_here = true;
  } else if (r.type == "assigned") {
    feed_after_stop_event(app, ev::Assigned{r.family});
  } else if (r.type == "upload") {
    feed_after_stop_event(app, ev::Upload{*r.family, r.outcome});
  } else if (r.type == "raiseAsk") {
    feed_after_stop_event(app, ev::RaiseAsk{*r.family});
    // step ignores RaiseAsk unless the flow is hidden, so the phase is read back to see whether a
    // question is showing. This is also true if one was showing before. The inner scope releases
    // the lock before the widget is raised.
    bool asking;
    {
      std::lock_guard lock(f.mu);
      asking = f.state.phase == Phase::AskClient;
    }
    if (asking) widget::raise_widget_on_main(app);
  } else if (r.type == "dismiss") {
    feed_after_stop_event(app, ev::Dismiss{});
  } else if (r.type == "shortAnswer") {
    feed_after_stop_event(app, ev::ShortAnswer{r.value});
  } else if (r.type == "reflectStart") {
    feed_after_stop_event(app, ev::ReflectStart{});
  } else if (r.type == "reflectDone") {
    feed_after_stop_event(app, ev::ReflectDone{r.value});
  }
}

Result<shell::Reply> after_stop_report(shell::CommandCall& c) {
  // Repeated keys are looked up in the request itself, at the path of the same report argument.
  auto report = parse_report(c.args.get("report"), shell::duplicate_keys_at(c.request, "/report"));
  if (!report) return error(shell::invalid_args("after_stop_report", "report", report.code()));
  apply_after_stop_report(c.app, *report, c.args.opt_u64("generation"));
  return shell::Reply(shell::Json(nullptr));
}

}  // namespace vantor::after_stop
