#pragma once

#include <stdexcept>
#include <string>

// A fault of the return's own rules: a box or column that the layout does not
// have. Database errors stay fb::Error and travel as they are.
class ErrorModelo390 : public std::runtime_error {
public:
    explicit ErrorModelo390(const std::string &what) : std::runtime_error(what) {}
};
