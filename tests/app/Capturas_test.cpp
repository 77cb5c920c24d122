// Pictures of the dialogs and of the button styles, for a person to look at
// once: written to "capturas" in the build folder, never compared.
#include "app/DialogoAviso.h"
#include "app/DialogoAvisoError.h"
#include "app/DialogoAvisoNew.h"
#include "app/DialogoConfirmarProceso.h"
#include "app/EntradaDatos.h"
#include "app/ExportacionExcell.h"
#include "app/PanelListasEmparejadas.h"
#include "components/qvBoton.h"

#include <QDir>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QToolButton>
#include <QPainter>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The folder name is joined to the macro by string-literal concatenation at compile time, so
// NUBRA_BINARY_DIR has to expand to a string literal. QDir::mkpath creates any missing parents and
// also succeeds when the folder is already there. That lets each picture call this without a
// separate setup step. The trailing slash lets callers append a bare file name.
QString capturas()
{
    const QString folder = QStringLiteral(NUBRA_BINARY_DIR "/capturas");
    QDir().mkpath(folder);
    return folder + QLatin1Char('/');
}

// Each picture is written as "<nombre>.png" and replaces any earlier file of that name. The widget
// is shown and given 20 ms of event processing before grab(), so it is laid out and painted. A
// failed save fails the test through EXPECT_TRUE. The widget is hidden again afterwards, so a
// caller that reuses it starts from a hidden window.
void guardar(QWidget &widget, const char *nombre)
{
    widget.show();
    QTest::qWait(20);
    EXPECT_TRUE(widget.grab().save(capturas() + QString::fromLatin1(nombre) + QStringLiteral(".png")));
    widget.hide();
}

TEST(Capturas, Dialogos)
{
    TFormDialogoAviso aviso;
    aviso.setWindowTitle(QStringLiteral("Aviso"));
    aviso.setMensaje(QStringLiteral("Aviso\r\nNo se ha podido abrir la empresa.\nInténtelo de nuevo."));
    guardar(aviso, "Aviso");

    TFormDialogoAvisoError error;
    error.setWindowTitle(QStringLiteral("Aviso"));
    error.fMensajeCorto = QStringLiteral("Aviso");
    error.fMensajeLargo = QStringLiteral("Coincidencia en el uso del registro.\rOtro usuario lo tiene en uso.\r"
                                         "Inténtelo de nuevo.    -No es un error-\r---------------------------------------\r"
                                         "Error InterBase: (deadlock)");
    guardar(error, "AvisoError");
    // guardar left the dialog hidden, so it is shown again before its details are turned off. The
    // second picture reuses the texts set above, so it differs from "AvisoError" only in the
    // details.
    error.show();
    error.setDetalles(false);
    guardar(error, "AvisoError_sin_detalles");

    TFormDialogoAvisoNew nuevo;
    nuevo.Preparar(QStringLiteral("Modelo 390"), QStringLiteral("Se ha generado el fichero C:\\AEAT\\390.txt"), true);
    guardar(nuevo, "AvisoNew");

    TFormConfirmarProceso pregunta;
    pregunta.setWindowTitle(QStringLiteral("Ordenación de los datos"));
    pregunta.setMensaje(QStringLiteral("\r\n¿Cómo quiere ordenar la lista?"));
    pregunta.BotonAceptar()->setText(QStringLiteral("Ascendente"));
    pregunta.BotonCancelar()->setText(QStringLiteral("Descendente"));
    pregunta.VerMemo = true;
    pregunta.TextoMemo = QStringLiteral("La lista se ordena por la columna elegida.");
    guardar(pregunta, "ConfirmarProceso_explicacion");
    TFormConfirmarProceso simple;
    simple.setWindowTitle(QStringLiteral("Borrar"));
    simple.setMensaje(QStringLiteral("¿Desea borrar el registro?"));
    guardar(simple, "ConfirmarProceso");

    TFormEntradaDatos entrada;
    entrada.Preparar(QStringLiteral("Clave"), QStringLiteral("Introduzca la clave del supervisor"),
                     QStringLiteral("1234"));
    guardar(entrada, "Entrada_Datos");
}

TEST(Capturas, ExportacionExcell)
{
    // Four columns are loaded, each paired with an empty value. Two of them are then sent across
    // with BotonLlevar, each taking the row that is current at the moment of the click.
    TFormExportacionExcell exportar;
    exportar.Listas->cargar({{QStringLiteral("C\u00F3digo"), {}}, {QStringLiteral("Nombre"), {}},
                             {QStringLiteral("Importe"), {}}, {QStringLiteral("Fecha"), {}}});
    exportar.Listas->ListaDisponibles->setCurrentRow(1);
    exportar.Listas->BotonLlevar->click();
    exportar.Listas->ListaDisponibles->setCurrentRow(2);
    exportar.Listas->BotonLlevar->click();
    guardar(exportar, "ExportacionExcell");
}

TEST(Capturas, EstilosDeBoton)
{
    // The glyph is two 16-pixel halves on a magenta ground. The left half holds a green 10x10
    // square at x 3 to 12, and the right half a gray one at x 19 to 28.
    QPixmap glifo(32, 16);
    glifo.fill(Qt::magenta);
    {
        QPainter p(&glifo);
        p.fillRect(3, 3, 10, 10, QColor(0, 128, 0));
        p.fillRect(19, 3, 10, 10, Qt::gray);
    }
    QWidget hoja;
    hoja.resize(470, 180);
    auto *rejilla = new QGridLayout(&hoja);
    // There is one row per style. Column 0 holds the style's name and columns 1 to 3 hold a
    // normal, a pressed and a disabled button.
    const struct {
        TqvBotonStyle estilo;
        const char *nombre;
    } estilos[] = {{TqvBotonStyle::bsNormal, "bsNormal"},
                   {TqvBotonStyle::bsEncarta, "bsEncarta"},
                   {TqvBotonStyle::bsModern, "bsModern"}};
    int fila = 0;
    for (const auto &e : estilos) {
        rejilla->addWidget(new QLabel(QString::fromLatin1(e.nombre)), fila, 0);
        for (int columna = 0; columna < 3; ++columna) {
            auto *boton = new TqvBoton;
            boton->setFixedSize(120, 28);
            boton->setStyle(e.estilo);
            boton->setColor(QColor(0xE2, 0xE6, 0xE9));
            boton->setCaption(columna == 0 ? QStringLiteral("  Nueva Liquidación")
                                           : columna == 1 ? QStringLiteral("Pulsado") : QStringLiteral("Inactivo"));
            boton->setGlyph(glifo);
            if (columna == 1) {
                // Only the middle button is held down, and each row gives it its own group index:
                // 1, 2 and 3 for the three rows.
                boton->setGroupIndex(fila + 1);
                boton->setDown(true);
            }
            // Column 2 is disabled, matching its "Inactivo" caption; columns 0 and 1 stay enabled.
            boton->setEnabled(columna != 2);
            rejilla->addWidget(boton, fila, columna + 1);
        }
        ++fila;
    }
    guardar(hoja, "Botones");
}

} // namespace
