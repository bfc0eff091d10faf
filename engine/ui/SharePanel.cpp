/*
 * Shows a text and an address to share, and puts both, percent-encoded, into a link for the device
 * to open. open spawns the panel and fills its fields, on which Copy, Open and Close then act. A
 * non-empty link given to open replaces the panel's own; configuredLink reads one from share.json.
 */
#include "engine/ui/SharePanel.h"

#include <cctype>

#include "engine/core/AssetStore.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/Device.h"
#include "engine/ui/Text.h"

ZOP_COMPONENT_NAMED(zop::SharePanel, "SharePanel")

namespace zop {

std::string urlEncode(const std::string& s) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  // Unsigned, so bytes above 0x7F stay valid for isalnum and as hex indexes; a space, 0x20,
  // becomes %20.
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
    // Searching resumes after the inserted value, so the loop always moves forward.
    for (size_t at = out.find(key); at != std::string::npos; at = out.find(key, at + value.size()))
      out.replace(at, key.size(), value);
  };
  put("{text}", urlEncode(text));
  // Encoding has turned any braces in the text into %7B and %7D, so a shared "{url}" is not filled
  // in here.
  put("{url}", urlEncode(url));
  return out;
}

void SharePanel::Copy() {
  if (Device* d = world().services().device) d->setClipboard(url.empty() ? text : text + "\n" + url);
  if (Text* s = status.get()) s->text = copiedText;
}

void SharePanel::Open() {
  Device* d = world().services().device;
  bool ok = d && d->openUrl(shareLink());
  if (Text* s = status.get()) s->text = ok ? openedText : notOpenedText;
}

void SharePanel::Close() { world().destroy(entity()); }

std::string SharePanel::configuredLink(const AssetStore& assets) {
  auto path = assets.find("share.json");
  // An empty result makes open keep the panel's own link.
  if (!path) return "";
  try {
    auto doc = parseJson(readFile(*path), path->string());
    if (doc.is_object() && doc.contains("link") && doc["link"].is_string()) return doc["link"].get<std::string>();
    logParts(path->string(), ": \"link\" must be a string; using the built-in share link");
  } catch (const LoadError& e) {
    log(e.what());
  }
  return "";
}

Entity* SharePanel::open(World& w, std::string_view panelTemplate, const ShareRequest& request,
                         const std::string& link) {
  Entity* root = w.spawn(panelTemplate, {});
  if (!root) return nullptr;
  SharePanel* panel = root->get<SharePanel>();
  if (!panel) {
    logParts("the share panel template ", panelTemplate, " has no SharePanel on its root");
    // Without its panel the spawned entity could not be filled or closed, so it is removed again.
    w.destroy(*root);
    return nullptr;
  }
  panel->text = request.text;
  panel->url = request.url;
  if (!link.empty()) panel->link = link;
  if (Text* m = panel->message.get()) m->text = request.url.empty() ? request.text : request.text + "\n" + request.url;
  return root;
}

}  // namespace zop
