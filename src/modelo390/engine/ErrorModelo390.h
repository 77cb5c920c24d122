#pragma once

#include "platform/dataset/Tecleo.h"

#include <stdexcept>
#include <string>

// A fault of the return's own rules: a box or column that the layout does not
// have. Database errors stay fb::Error and travel as they are.
class ErrorModelo390 : public std::runtime_error {
public:
    explicit ErrorModelo390(const std::string &what) : std::runtime_error(what) {}
};

// A value that a box does not admit, refused where the user gave it: the
// notice shows the text as it stands.
class RechazoModelo390 : public ErrorModelo390, public ds::Rechazo {
public:
    explicit RechazoModelo390(const std::string &what) : ErrorModelo390(what) {}
};
