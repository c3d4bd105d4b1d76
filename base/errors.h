#pragma once
// Errors carry the German text the user will see; whoever shows messages catches them.
#include <stdexcept>
#include <string>

namespace geomira {

class GeomiraError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A character that expressions do not allow, and similar bad arguments.
class InvalidArgumentError : public GeomiraError {
 public:
  using GeomiraError::GeomiraError;
};

// A text that should have been a number (or integer) and is not.
class ConversionError : public GeomiraError {
 public:
  using GeomiraError::GeomiraError;
};

// Damaged or unreadable files.
class FileError : public GeomiraError {
 public:
  using GeomiraError::GeomiraError;
};

}  // namespace geomira
