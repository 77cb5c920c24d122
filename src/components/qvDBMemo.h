#pragma once

#include "components/qvControlDatos.h"

#include <QPlainTextEdit>

// A data-aware multi-line text: the first keystroke puts the dataset into
// edit; the field hears the text when the memo is left or the record posted.
// Enter is a new line here, never a move to the next control.
class TqvDBMemo : public QPlainTextEdit, public TqvControlDatos {
    Q_OBJECT
public:
    explicit TqvDBMemo(QWidget *parent = nullptr);
    ~TqvDBMemo() override;

    // Writes the pending text to the field.
    void UpdateRecord();

signals:
    void Enter();
    void Exit();

protected:
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void showField() override;
    // A field named after the source was set may be writable.
    void enlaceCambiado() override;

    bool m_showing = false;
    bool m_modified = false;
};
