#pragma once
// A small file only this user may read (mode 0600), for a secret the installation keeps: the
// owner secret that proves its records on a server. Written whole or not at all; never logged.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace zop {

/// Name of the owner secret's file inside the data folder.
inline constexpr std::string_view kOwnerSecretFileName = "owner-secret";

/// The file's whole content; nullopt when it is missing, cannot be read, or is far larger than
/// any secret (each but the first logged, without the content). A file others may read is
/// made private first.
std::optional<std::string> readSecretFile(const std::filesystem::path& file);

/// Writes `content` under a temporary name made with mode 0600, forces it to the disk and
/// renames it over `file`, so a crash leaves the old file or the new one. false (and a log
/// line without the content) when it could not.
bool writeSecretFile(const std::filesystem::path& file, std::string_view content);

}  // namespace zop
