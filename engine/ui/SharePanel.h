#pragma once
// The desktop's stand-in for a phone's share sheet: a panel over everything with the text to
// share and buttons that copy it to the clipboard, open the share link in the browser or close
// the panel. The panel itself is a template of the game's (its look, its words, its link); the
// share link holds {text} and {url}, and share.json in the asset roots ({"link": "..."}) may
// replace it.
#include <string>
#include <string_view>

#include "engine/core/Reflect.h"
#include "engine/ui/Text.h"

namespace zop {

class AssetStore;
struct ShareRequest;

class SharePanel : public Component {
 public:
  std::string text;
  std::string url;
  std::string link;  ///< the template
  CompRef<Text> message;  ///< shows the text and url
  CompRef<Text> status;   ///< says how the last button went
  std::string copiedText;
  std::string openedText;
  std::string notOpenedText;

  void Copy();
  void Open();
  void Close();
  /// The link with the text and url put in (percent-encoded).
  std::string shareLink() const;

  /// Spawns `panelTemplate` (a SharePanel on its root) in `world` for `request`; a non-empty
  /// `link` replaces the template's own. Returns the root, or nullptr (logged) when the
  /// template cannot be used.
  static Entity* open(World& world, std::string_view panelTemplate, const ShareRequest& request,
                      const std::string& link = "");
  /// The link from share.json, or "" when there is none to use.
  static std::string configuredLink(const AssetStore& assets);

  static void reflect(Reflector<SharePanel>& r) {
    r.field("text", &SharePanel::text)
        .field("url", &SharePanel::url)
        .field("link", &SharePanel::link)
        .field("message", &SharePanel::message)
        .field("status", &SharePanel::status)
        .field("copiedText", &SharePanel::copiedText)
        .field("openedText", &SharePanel::openedText)
        .field("notOpenedText", &SharePanel::notOpenedText)
        .call("Copy", &SharePanel::Copy)
        .call("Open", &SharePanel::Open)
        .call("Close", &SharePanel::Close);
  }
};

/// Percent-encodes UTF-8 text for a link.
std::string urlEncode(const std::string& s);

}  // namespace zop
