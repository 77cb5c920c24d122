#pragma once

// A window of the form container that holds what the user is typing: before
// the container hides it to show another window, it is asked to let go
// (what was typed stored, or refused with its notice). A window that
// refuses stays shown, with what was typed on screen.
class TqvFormularioSaliente {
public:
    virtual ~TqvFormularioSaliente() = default;
    // True when the window may be hidden.
    virtual bool DejarFormulario() = 0;
};
