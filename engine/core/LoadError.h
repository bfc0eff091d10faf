#pragma once
#include <stdexcept>
#include <string>

namespace zop {
/// A data file that cannot be used as written; the message names the file, entity and field.
class LoadError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};
}  // namespace zop
