#pragma once
// The desktop's stand-in for a phone's share sheet: a panel over everything with the text to
// share, a button that copies it to the clipboard, one that opens the share link in the browser
// and one that closes it. The share link is a template with {text} and {url} (share.json in the
// asset roots: {"link": "..."}).
#include <string>

#include "engine/core/Reflect.h"

namespace zop {

class AssetStore;
class Text;
struct ShareRequest;

class SharePanel : public Component {
 public:
  std::string text;
  std::string url;
  std::string link;  ///< the template
  CompRef<Text> status;

  void Copy();
  void Open();
  void Close();
  /// The link with the text and url put in (percent-encoded).
  std::string shareLink() const;

  /// Builds the panel in `world` for `request` and returns its root entity.
  static Entity& open(World& world, const ShareRequest& request, const std::string& linkTemplate);
  /// The link template from share.json, or the built-in one.
  static std::string linkTemplate(const AssetStore& assets);
  static constexpr const char* kDefaultLink = "https://x.com/intent/post?text={text}&url={url}";

  static void reflect(Reflector<SharePanel>& r) {
    r.field("text", &SharePanel::text)
        .field("url", &SharePanel::url)
        .field("link", &SharePanel::link)
        .call("Copy", &SharePanel::Copy)
        .call("Open", &SharePanel::Open)
        .call("Close", &SharePanel::Close);
  }
};

/// Percent-encodes UTF-8 text for a link.
std::string urlEncode(const std::string& s);

}  // namespace zop
