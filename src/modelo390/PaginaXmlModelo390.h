#pragma once

#include <QWidget>

#include <functional>

class QPlainTextEdit;
class QToolButton;

// The return window's hidden page "TabSheetMemo": an editor for the XML
// filing file and the button that saves it and hands it to the agency's
// validator. No tab or command of the window shows it.
class PaginaXmlModelo390 : public QWidget {
    Q_OBJECT
public:
    // Guardar receives the editor's text when "Guardar Cambios  en  XML" is
    // pressed.
    explicit PaginaXmlModelo390(std::function<void(const QString &)> Guardar, QWidget *parent = nullptr);

    QPlainTextEdit *Memo1 = nullptr;
    QToolButton *SpeedButton1 = nullptr; // "Cargar XML": no action
    QToolButton *SpeedButton2 = nullptr;

    void SpeedButton2Click();

private:
    std::function<void(const QString &)> m_guardar;
};
