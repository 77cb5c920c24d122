/*
 * Builds a temporary demo company, binds the data module to its session, opens the company and
 * both template tables, and registers 25 generated lines as tLineas. Previews and prints from
 * either designer are captured in vectors instead of being shown or sent. Every file dialog goes
 * to a handler that records the request and pops a canned answer from a queue. Helpers write and
 * read files in a temporary folder, append template rows, and read a stored document straight from
 * the database.
 */
#pragma once

// The template data module over a fixture company, as an ordinary user: the
// template tables open, file dialogs answered from a queue, the designer
// and preview hooks recorded.
#include "report_fixture.h"

#include "app/ModuloDatos.h"
#include "app/ModuloSesion.h"
#include "platform/dataset/Field.h"
#include "platform/report/PreparedReport.h"
#include "platform/ui/FileDialogs.h"
#include "printing/ModuloDatosInformes.h"
#include "support/ScriptedDialogs.h"
#include "support/TempDatabase.h"

#include <QFile>
#include <QTemporaryDir>

#include <deque>
#include <gtest/gtest.h>

class PlantillasTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The company database is opened before the session is handed to the data module and any
        // table is opened.
        company.open(sesion.BaseDatos);
        datos.setSesion(sesion);
        datos.AbrirEmpresa();
        datos.AbrirDsFormularios();
        datos.AbrirDsListados();
        report_fixture::fillLines(lines, 25);
        informes.RegistrarDataSet(QStringLiteral("tLineas"), &lines);
        // Both designers share the same hooks, so forms and listings land in the same vectors.
        for (report::ReportDesignerDialog *g : {&informes.GeneradorFormularios, &informes.GeneradorListados}) {
            g->ShowPreview = [this](const report::PreparedReport &r, QWidget *) { previews.push_back(r); };
            g->Print = [this](const report::PreparedReport &r, int impresora, int copias) {
                impresiones.push_back({r, impresora, copias});
            };
        }
        // Answers are taken in queue order. An empty queue or an empty string returns nullopt, the
        // cancel case. Any other string is returned as the chosen path, with 1 as the second
        // value.
        ui::setFileDialogHandler([this](const ui::FileDialogRequest &request) -> std::optional<ui::FileDialogAnswer> {
            fileRequests.push_back(request);
            if (fileAnswers.empty())
                return std::nullopt;
            const QString answer = fileAnswers.front();
            fileAnswers.pop_front();
            if (answer.isEmpty())
                return std::nullopt;
            return ui::FileDialogAnswer{answer, 1};
        });
    }
    // The global handler captures this fixture, so it is cleared before the fixture is destroyed.
    void TearDown() override { ui::setFileDialogHandler(nullptr); }

    // A failed open is recorded as a test failure, but the path is still returned.
    QString writeFile(const QString &name, const QByteArray &contents)
    {
        const QString path = dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(contents);
        return path;
    }
    // A file that cannot be opened reads as an empty array, the same as an empty file.
    static QByteArray readFile(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // A new template row of that table, posted, with the name and type.
    void nuevaPlantilla(TqvIBDataSet &tabla, const QString &nombre, int tipo, const QByteArray &documento = {})
    {
        // The table is recognised by its address. Only datos.tFormularios gets the form column
        // names; any other table gets the listing names.
        const bool formulario = &tabla == &datos.tFormularios;
        tabla.append();
        tabla.fieldByName(QStringLiteral("NOMBRE")).setAsString(nombre);
        tabla.fieldByName(formulario ? QStringLiteral("TIPOFORMULARIO") : QStringLiteral("TIPOLISTADO")).setAsInteger(tipo);
        // An empty document leaves the document column unset rather than storing an empty value.
        if (!documento.isEmpty())
            tabla.fieldByName(formulario ? QStringLiteral("FORMULARIO") : QStringLiteral("LISTADO")).setValue(documento);
        tabla.post();
    }
    ds::Field &formulario() { return datos.tFormularios.fieldByName(QStringLiteral("FORMULARIO")); }
    ds::Field &listado() { return datos.tListados.fieldByName(QStringLiteral("LISTADO")); }

    // The document stored in the database for a template name.
    QByteArray guardado(const QString &tabla, const QString &columna, const QString &nombre)
    {
        TqvIBQuery q;
        q.setDatabase(&sesion.BaseDatos);
        q.setTransaction(&sesion.IBTransaccion);
        // Table and column are pasted into the SQL text, and only the name is bound as a
        // parameter. If no row matches, an empty array is returned.
        q.setSql(QStringLiteral("SELECT %1 FROM %2 WHERE NOMBRE = :Nombre").arg(columna, tabla));
        q.params().paramByName(QStringLiteral("Nombre")).setValue(nombre);
        q.open();
        return q.isEmpty() ? QByteArray() : q.field(0).value().toByteArray();
    }

    // One call to a designer's Print hook, with the printer index and copy count it was given.
    struct Impresion {
        report::PreparedReport informe;
        int impresora;
        int copias;
    };

    // The demo company has one VAT book entry and no cash movements.
    TempDatabase company{fixtures::DemoCompanyOptions{.vatBookEntries = 1, .cashMovements = 0}};
    TDatosSesion sesion;
    TDatos datos;
    ScriptedDialogs dialogs;
    // Holds datos by reference, so datos must be declared above it.
    TDatosInformes informes{datos};
    ds::MemoryDataSet lines;
    QTemporaryDir dir;
    std::deque<QString> fileAnswers; // "" cancels
    // These three vectors are filled by the hooks set in SetUp, in call order.
    std::vector<ui::FileDialogRequest> fileRequests;
    std::vector<report::PreparedReport> previews;
    std::vector<Impresion> impresiones;
};
