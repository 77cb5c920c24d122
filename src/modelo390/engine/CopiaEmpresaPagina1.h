#pragma once

#include <QString>
#include <QVariant>

#include <functional>
#include <utility>
#include <vector>

// A page-1 column a new return copies from the company record: for which
// companies, from which column, how (as it stands, upper-cased a to z, as a
// whole number, as a Spanish telephone's nine digits, or as a tax id's
// letters and digits) and cut to its first characters (0: whole).
struct CopiaEmpresaPagina1 {
    enum class Para { Todas, Persona, Entidad };
    enum class Forma { Tal, Mayusculas, Entero, Telefono, Nif };

    Para para;
    const char *columna;
    const char *origen;
    Forma forma;
    int largo = 0;
};

// The current layout's copies, in the order they are made.
const std::vector<CopiaEmpresaPagina1> &CopiasEmpresaModelo390();

// The values of the copies that apply to the company (an entity or not),
// column by column in the table's order; Empresa gives a company column's
// text. Limite, when given, says how many characters a column's box keeps
// (0: no limit): a text is cut to it, so that the box shows what is filed.
// A telephone is copied as TelefonoNacional gives it; one that is no such
// number is copied empty, its column and the company's text added to
// NoCopiados when given.
std::vector<std::pair<QString, QVariant>> ValoresCopiaEmpresa(
    const std::vector<CopiaEmpresaPagina1> &Copias, const std::function<QString(const QString &)> &Empresa,
    bool Entidad, const std::function<int(const QString &)> &Limite = {},
    std::vector<std::pair<QString, QString>> *NoCopiados = nullptr);
