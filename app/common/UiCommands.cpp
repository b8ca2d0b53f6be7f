/*
 * Turns text commands into calls on the world's UiSystem and its results into Ok or Fail answers.
 * Commands that must have a widget read its path through WidgetPath and stop with its ready-made
 * failure when the path comes back empty. Click, press and release differ only in the UiSystem
 * method they call, so one factory makes their handlers; the other commands have their own, to
 * dump the tree, read text or type it.
 */
#include "app/common/UiCommands.h"

#include <string>

#include "app/common/Session.h"
#include "engine/ui/UiSystem.h"

using nlohmann::json;

namespace {
CommandField WidgetField() { return field::Text("widget", "a path such as PlayCanvas/playButtons/shotButton").Required(); }

// The widget path of a command, or empty with the answer to give.
std::string WidgetPath(const json& c, json& failure) {
  // Absent, non-string and empty values fail alike. The failure is written only in that case, so
  // callers must test the returned path for emptiness before using it.
  auto it = c.find("widget");
  if (it == c.end() || !it->is_string() || it->get<std::string>().empty()) {
    failure = Fail("missing text 'widget' (a path such as PlayCanvas/playButtons/shotButton)");
    return {};
  }
  return it->get<std::string>();
}

using UiAction = bool (eng::UiSystem::*)(std::string_view, std::string&);

Session::Handler Act(UiAction action) {
  return [action](Session& s, const json& c) {
    json failure;
    std::string path = WidgetPath(c, failure);
    if (path.empty()) return failure;
    std::string error;
    if (!(s.world().ui().*action)(path, error)) return Fail(error);
    return Ok();
  };
}

// The text a widget shows: its own for texts and input fields, else its first text below.
const eng::ui::Text* FirstText(const eng::ui::Widget& w) {
  // The search is depth first: for a widget whose first child holds a nested text "A" and whose
  // second child is a text "B", the answer is "A". Destroyed children are skipped with everything
  // below them, but hidden ones are not.
  if (auto* t = dynamic_cast<const eng::ui::Text*>(&w)) return t;
  for (auto& c : w.children())
    if (!c->destroyed())
      if (auto* t = FirstText(*c)) return t;
  return nullptr;
}
}  // namespace

void RegisterUiCommands() {
  Session::AddCommand("click", Act(&eng::UiSystem::Click),
                      "click the button or toggle at 'widget' (refused when it is missing, hidden or not interactable)",
                      {WidgetField()});
  Session::AddCommand("press", Act(&eng::UiSystem::Press), "hold down the button at 'widget' (hold buttons)",
                      {WidgetField()});
  Session::AddCommand("release", Act(&eng::UiSystem::Release),
                      "let go of a pressed 'widget'; a release on a usable control clicks it", {WidgetField()});
  Session::AddCommand(
      "ui",
      [](Session& s, const json& c) {
        eng::UiSystem::DumpOptions o;
        o.includeInactive = c.value("all", false);
        o.root = c.value("widget", std::string());
        json dump = s.world().ui().Dump(o);
        // A null dump is taken to mean that the root path matched no widget.
        if (dump.is_null()) return Fail("no widget '" + Shorten(o.root) + "'");
        return Ok(dump);
      },
      "the widget tree: name, kind, path, screen rect [x, y, w, h], alpha, text, sprite, colour, value; "
      "'widget' for one subtree, 'all' to include hidden widgets",
      {field::Text("widget", "the root of the subtree"), field::Flag("all", "include hidden widgets").Default(false)});
  Session::AddCommand(
      "text",
      [](Session& s, const json& c) {
        json failure;
        std::string path = WidgetPath(c, failure);
        if (path.empty()) return failure;
        auto* w = s.world().ui().Find(path);
        if (!w) return Fail("no widget '" + Shorten(path) + "'");
        // Input fields are tested first so that their own content is answered, not that of a text
        // widget inside them.
        if (auto* f = dynamic_cast<eng::ui::InputField*>(w)) return Ok({{"text", f->text()}, {"visible", w->IsVisible()}});
        auto* t = FirstText(*w);
        if (!t) return Fail("widget '" + Shorten(path) + "' has no text");
        // The visibility is that of the text found, which may differ from that of the widget named
        // in the command.
        return Ok({{"text", t->text}, {"visible", t->IsVisible()}});
      },
      "the text of the Text (or input field) at 'widget', or of the first text inside it", {WidgetField()});
  Session::AddCommand(
      "input_text",
      [](Session& s, const json& c) {
        json failure;
        std::string path = WidgetPath(c, failure);
        if (path.empty()) return failure;
        auto it = c.find("text");
        // Unlike 'widget', an empty string passes here.
        if (it == c.end() || !it->is_string()) return Fail("missing text 'text'");
        std::string error;
        if (!s.world().ui().InputText(path, it->get<std::string>(), error)) return Fail(error);
        auto* f = s.world().ui().FindAs<eng::ui::InputField>(path);
        // Answers what the field holds after the edit, not an echo of the input.
        return Ok({{"text", f ? f->text() : std::string()}});
      },
      "type 'text' into the input field at 'widget' and end the edit", {WidgetField(), field::Text("text").Required()});
}
