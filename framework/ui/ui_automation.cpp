/*
 * Reports the interface to outside readers in two ways: log lines flushed as they are written, and
 * a JSON snapshot of the screen stack, the usable widgets and the focus. The log target is one
 * variable for the whole process, while the tree path and the last text belong to each object. A
 * hook on the render stage builds the snapshot and writes it only when it differs from the last
 * one written. PathOf names widgets in both outputs, so a click line can be matched to a tree
 * entry.
 */
#include "framework/ui/ui_automation.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <system_error>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/input/input_system.h"
#include "engine/ui/canvas.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text_label.h"
#include "engine/ui/ui_layout.h"
#include "engine/ui/ui_navigation.h"
#include "framework/ui/base_ui.h"
#include "framework/ui/base_ui_controller.h"

namespace game {

namespace {

std::FILE* g_log = nullptr;

void LogLine(const std::string& line) {
  if (!g_log) return;
  std::fprintf(g_log, "ui: %s\n", line.c_str());
  std::fflush(g_log);
}

void AppendJsonString(std::string& out, const std::string& text) {
  out += '"';
  for (const char c : text) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\t': out += "\\t"; break;
      default:
        if (static_cast<unsigned char>(c) < 0x20) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04x", c);
          out += buf;
        } else {
          out += c;
        }
    }
  }
  out += '"';
}

// The first non-empty label text at or below the widget: what its caption says.
std::string LabelText(const engine::GameObject* go) {
  if (!go->activeInHierarchy()) return "";
  if (const auto* label = go->GetComponent<engine::TextLabel>(); label && label->enabled() && !label->text.empty())
    return label->text;
  // Depth first in child order; an inactive child yields "" and hides its whole subtree.
  for (const auto& child : go->children())
    if (std::string text = LabelText(child.get()); !text.empty()) return text;
  return "";
}

const engine::Selectable* InteractableWidget(const engine::UiNode& node) {
  if (node.alpha <= 0 || !node.blocksRaycasts) return nullptr;
  const auto* widget = node.object->GetComponent<engine::Selectable>();
  if (!widget || !widget->IsAlive() || !widget->isActiveAndEnabled() || !widget->IsInteractable()) return nullptr;
  return widget;
}

}  // namespace

UiAutomation::UiAutomation(engine::World& world) : _world(world) {
  // The hook captures this, so the object has to live for as long as the world may run the stage.
  world.AddStageHook(engine::Stage::Render, [this] { WriteTreeIfChanged(); });
}

void UiAutomation::SetLog(std::FILE* out) {
  g_log = out;
  if (!out) {
    engine::Selectable::clickObserver = nullptr;
    return;
  }
  engine::Selectable::clickObserver = [](const engine::Selectable& widget) {
    LogLine("click " + PathOf(widget.gameObject()));
  };
}

void UiAutomation::SetTreeFile(std::filesystem::path path) {
  _treePath = std::move(path);
  // TreeJson is not empty, so clearing this makes the next run write the new file even if the
  // interface has not changed.
  _lastTree.clear();
}

void UiAutomation::ScreenChanged(const KivBaseUI& screen, bool shown) {
  LogLine(std::string(shown ? "show " : "hide ") + screen.gameObject()->name);
}

std::string UiAutomation::PathOf(const engine::GameObject* object) {
  std::vector<const engine::GameObject*> chain;
  for (const engine::GameObject* go = object; go; go = go->parent()) {
    chain.push_back(go);
    // Tested after the push, so the screen or canvas that stops the climb heads the path.
    // Whichever of the two is nearer wins, and a null object gives "".
    if (go->GetComponent<KivBaseUI>() || go->GetComponent<engine::Canvas>()) break;
  }
  std::string path;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    if (!path.empty()) path += '/';
    path += (*it)->name;
  }
  return path;
}

std::string UiAutomation::TreeJson() const {
  std::string out = "{\"screens\": [";
  if (const auto* controller = _world.FindObjectOfType<KivBaseUIController>(true)) {
    bool first = true;
    for (const auto& ref : controller->UIStack) {
      if (!ref) continue;
      if (!first) out += ", ";
      first = false;
      AppendJsonString(out, ref->gameObject()->name);
    }
  }
  out += "], \"widgets\": [";
  const glm::ivec2 screen(_world.Service<engine::InputSystem>().screenSize());
  std::vector<const engine::Canvas*> canvases;
  engine::UiLayout::GatherCanvases(_world, canvases);
  engine::UiLayout layout;
  layout.Build(canvases, screen);
  bool first = true;
  for (const engine::UiNode& node : layout.nodes()) {
    if (!InteractableWidget(node)) continue;
    // What shows of it: a row half scrolled out of its list is only there in part.
    const engine::UiRect visible = node.VisibleBounds();
    if (visible.size().x < 1 || visible.size().y < 1) continue;
    // Layout y grows upwards, so the top edge is hi.y: on a screen 720 high, a box from y 600 to
    // 650 gets y 70 and height 50.
    const glm::vec2 lo = visible.min, hi = visible.max;
    // Window pixels count down from the top, as X11 does.
    const long x = std::lround(lo.x), y = std::lround(screen.y - hi.y);
    const long w = std::lround(hi.x - lo.x), h = std::lround(hi.y - lo.y);
    if (!first) out += ", ";
    first = false;
    out += "{\"path\": ";
    AppendJsonString(out, PathOf(node.object));
    out += ", \"text\": ";
    AppendJsonString(out, LabelText(node.object));
    out += ", \"rect\": [" + std::to_string(x) + ", " + std::to_string(y) + ", " + std::to_string(w) + ", " +
           std::to_string(h) + "]}";
  }
  // Where the keyboard or controller focus shows ("" while it does not).
  out += "], \"focus\": ";
  const auto& nav = _world.Service<engine::UiNavigation>();
  AppendJsonString(out, nav.focusVisible() ? PathOf(nav.focused()) : std::string());
  out += "}\n";
  return out;
}

void UiAutomation::WriteTreeIfChanged() {
  if (_treePath.empty()) return;
  std::string tree = TreeJson();
  if (tree == _lastTree) return;
  // Readers never see half a file: it is written aside and renamed over the old one.
  const std::filesystem::path temp = _treePath.string() + ".tmp";
  {
    // The inner block closes the stream before the rename below.
    std::ofstream file(temp, std::ios::binary | std::ios::trunc);
    file << tree;
    // A failed write or rename leaves _lastTree as it was, so the next run tries again.
    if (!file.flush()) return;
  }
  std::error_code error;
  std::filesystem::rename(temp, _treePath, error);
  if (!error) _lastTree = std::move(tree);
}

}  // namespace game
