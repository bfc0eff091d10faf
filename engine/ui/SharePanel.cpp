/*
 * Builds the share panel as a small tree of entities and carries out its buttons. open() makes a
 * canvas root holding the SharePanel component, hangs a shade, a box, texts and buttons below it,
 * and wires each button to call Copy, Open or Close on the root by name. Copy and Open work from
 * the text, url and link stored on the component and report through its status text.
 */
#include "engine/ui/SharePanel.h"

#include <cctype>

#include "engine/core/AssetStore.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/Device.h"
#include "engine/render/SpriteRef.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"

ZOP_COMPONENT_NAMED(zop::SharePanel, "SharePanel")

namespace zop {

// Works byte by byte, so a multi-byte character becomes several escapes: "é" (C3 A9) gives
// "%C3%A9", and a space gives "%20".
std::string urlEncode(const std::string& s) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  // Unsigned, since a negative char would be invalid for isalnum and would index outside hex.
  for (unsigned char c : s) {
    if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
      out.push_back(static_cast<char>(c));
    } else {
      out.push_back('%');
      out.push_back(hex[c >> 4]);
      out.push_back(hex[c & 15]);
    }
  }
  return out;
}

std::string SharePanel::shareLink() const {
  std::string out = link;
  auto put = [&](const std::string& key, const std::string& value) {
    // The search resumes after the inserted value, so a replacement is not scanned again for the
    // same key.
    for (size_t at = out.find(key); at != std::string::npos; at = out.find(key, at + value.size()))
      out.replace(at, key.size(), value);
  };
  // Encoding turns braces into %7B and %7D, so a "{url}" typed in the shared text survives the
  // second replacement as plain text.
  put("{text}", urlEncode(text));
  put("{url}", urlEncode(url));
  return out;
}

void SharePanel::Copy() {
  if (Device* d = world().services().device) d->setClipboard(url.empty() ? text : text + "\n" + url);
  if (Text* s = status.get()) s->text = "コピーしました";
}

void SharePanel::Open() {
  Device* d = world().services().device;
  // Without a device this stays false, and the status shows the failure message.
  bool ok = d && d->openUrl(shareLink());
  if (Text* s = status.get()) s->text = ok ? "ブラウザで開きました" : "ブラウザを開けませんでした。コピーして貼り付けてください";
}

void SharePanel::Close() { world().destroy(entity()); }

// A missing file, a LoadError while reading it or a "link" that is not a string all lead to the
// built-in link; the last two are also logged.
std::string SharePanel::linkTemplate(const AssetStore& assets) {
  auto path = assets.find("share.json");
  if (!path) return kDefaultLink;
  try {
    auto doc = parseJson(readFile(*path), path->string());
    if (doc.is_object() && doc.contains("link") && doc["link"].is_string()) return doc["link"].get<std::string>();
    logParts(path->string(), ": \"link\" must be a string; using the built-in share link");
  } catch (const LoadError& e) {
    log(e.what());
  }
  return kDefaultLink;
}

namespace {

Entity& element(World& w, Entity& parent, const char* name, Vec2 anchor, Vec2 pos, Vec2 size) {
  Entity& e = w.create(name);
  e.transform().setParent(&parent.transform(), false);
  auto& r = e.add<UiRect>();
  // Both anchors sit on one point, so size is the element's real size and does not depend on the
  // parent's.
  r.anchorMin = r.anchorMax = anchor;
  r.position = pos;
  r.size = size;
  return e;
}

SpriteRef uiSprite(World& w, const char* name) {
  return w.services().assets ? SpriteRef::find(w.assets(), name) : SpriteRef{};
}

// The button hangs under parent but calls panel, which must be the entity carrying the SharePanel
// component.
void button(World& w, Entity& parent, Entity& panel, const char* label, const char* method, float x) {
  Entity& b = element(w, parent, label, {0.5f, 0}, {x, 110}, {340, 110});
  auto& img = b.add<Image>();
  img.sprite = uiSprite(w, "ui/button");
  img.sliced = true;
  // With no sprite found, a flat colour keeps the button visible.
  if (!img.sprite) img.color = {0.95f, 0.75f, 0.2f, 1};
  auto& btn = b.add<Button>();
  btn.target = panel.ref();
  btn.component = "SharePanel";
  btn.method = method;
  Entity& t = element(w, b, "Label", {0.5f, 0.5f}, {0, 4}, {340, 110});
  auto& tx = t.add<Text>();
  tx.text = label;
  tx.fontSize = 44;
  tx.color = {0.2f, 0.12f, 0.05f, 1};
}

}  // namespace

Entity& SharePanel::open(World& w, const ShareRequest& request, const std::string& linkTemplate) {
  Entity& root = w.create("SharePanel");
  root.add<Canvas>().sortOrder = 1000;
  auto& panel = root.add<SharePanel>();
  panel.text = request.text;
  panel.url = request.url;
  panel.link = linkTemplate;

  Entity& shade = element(w, root, "Shade", {0.5f, 0.5f}, {0, 0}, {0, 0});
  auto& sr = *shade.get<UiRect>();
  // Anchors on opposite corners with a size of zero make the shade span exactly its parent's
  // rectangle.
  sr.anchorMin = {0, 0};
  sr.anchorMax = {1, 1};
  shade.add<Image>().color = {0, 0, 0, 0.6f};

  Entity& box = element(w, root, "Box", {0.5f, 0.5f}, {0, 0}, {1300, 760});
  auto& bi = box.add<Image>();
  bi.sprite = uiSprite(w, "ui/panel");
  bi.sliced = true;
  if (!bi.sprite) bi.color = {0.98f, 0.95f, 0.86f, 1};

  Entity& title = element(w, box, "Title", {0.5f, 1}, {0, -70}, {1200, 90});
  auto& tt = title.add<Text>();
  tt.text = "シェアする";
  tt.fontSize = 56;
  tt.color = {0.25f, 0.15f, 0.05f, 1};

  Entity& msg = element(w, box, "Message", {0.5f, 0.5f}, {0, 50}, {1140, 400});
  auto& mt = msg.add<Text>();
  mt.text = request.url.empty() ? request.text : request.text + "\n" + request.url;
  mt.fontSize = 34;
  mt.color = {0.1f, 0.1f, 0.15f, 1};
  mt.align = Text::Align::Left;
  mt.verticalAlign = Text::VerticalAlign::Top;

  Entity& st = element(w, box, "Status", {0.5f, 0}, {0, 200}, {1200, 50});
  auto& stt = st.add<Text>();
  stt.fontSize = 30;
  stt.color = {0.6f, 0.2f, 0.1f, 1};
  // Kept so that Copy and Open can write their result here; the text starts empty.
  panel.status = CompRef<Text>(&stt);

  // Centres 400 apart with a width of 340 leave gaps of 60 between the buttons.
  button(w, box, root, "コピー", "Copy", -400);
  button(w, box, root, "シェア", "Open", 0);
  button(w, box, root, "とじる", "Close", 400);
  return root;
}

}  // namespace zop
