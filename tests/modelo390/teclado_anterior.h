#pragma once

// What the user does with the keys in the 2012 and 2011 windows alike,
// checked as the window answers: emptying the exempt supplies and box 93
// under a split, and picking the signature's month.
#include "teclear_casilla.h"

#include "components/qvDBComboBox.h"
#include "modelo390/engine/NuevaLiquidacionModelo390_2012.h"
#include "platform/dataset/Field.h"

#include <QDate>

#include <functional>

namespace anterior390 {

// The amount a field of the window's record holds.
using ImporteCampo = std::function<double(const QString &Campo)>;

// Types 2000 into each exempt supply (103, 104, 112) and empties it again,
// alternating Delete and Backspace after select-all: an emptied box counts
// as 0, its working value is 0 and box 108 no longer counts the 2000. Then
// the result split 100 % to the common territory (box 85 at 0 first), box 93
// takes 500 and is emptied: box 94 is box 92 again. Casilla104 is the
// layout's field of box 104.
inline void VaciarEntregasYCasilla93(TFormModelo390Anterior &Ventana, const QString &Casilla104,
                                     const ImporteCampo &Importe)
{
    using Trabajo = ValoresTrabajoModelo390Anterior;
    const struct {
        QString columna;
        double Trabajo::*trabajo;
        Qt::Key borrar;
    } casos[] = {{QStringLiteral("EntregasIntracomunitariasExenta"), &Trabajo::EntregasIntracomunitariasExentas, Qt::Key_Delete},
                 {Casilla104, &Trabajo::ExportacionesExentasConDrchoDedu, Qt::Key_Backspace},
                 {QStringLiteral("EntregasBienesInstalacionOtrosE"), &Trabajo::EntregasBienesInstalacionOtrosEM, Qt::Key_Delete}};
    const QString volumen = QStringLiteral("TotalVolOp");
    for (const auto &c : casos) {
        SCOPED_TRACE(c.columna.toStdString());
        const double sinCasilla = Importe(volumen) - Ventana.Trabajo().*c.trabajo;
        TeclearCasilla(Ventana, c.columna, QStringLiteral("2000"));
        EXPECT_DOUBLE_EQ(Ventana.Trabajo().*c.trabajo, 2000.0);
        EXPECT_NEAR(Importe(volumen), sinCasilla + 2000, 1e-6);
        VaciarCasilla(Ventana, c.columna, c.borrar);
        EXPECT_EQ(Ventana.control<TqvDBEdit>(QStringLiteral("qvDBEdit_") + c.columna)->text(), QString());
        EXPECT_DOUBLE_EQ(Ventana.Trabajo().*c.trabajo, 0.0);
        EXPECT_NEAR(Importe(volumen), sinCasilla, 1e-6);
    }

    TeclearCasilla(Ventana, QStringLiteral("CompCuotasEjercicioAnterior"), QStringLiteral("0"));
    TeclearCasilla(Ventana, QStringLiteral("Comun"), QStringLiteral("100"));
    const QString c92 = QStringLiteral("ResTerrComun");
    const QString c93 = QStringLiteral("ComCuotasEjercicioAnteriorTerrC");
    const QString c94 = QStringLiteral("ResLiqAnualTerrComun");
    ASSERT_NE(Importe(c92), 0.0);
    TeclearCasilla(Ventana, c93, QStringLiteral("500"));
    EXPECT_DOUBLE_EQ(Ventana.Trabajo().ComCuotasEjercicioAnteriorTC, 500.0);
    EXPECT_NEAR(Importe(c94), Importe(c92) - 500, 1e-6);
    VaciarCasilla(Ventana, c93, Qt::Key_Backspace);
    EXPECT_EQ(Ventana.control<TqvDBEdit>(QStringLiteral("qvDBEdit_") + c93)->text(), QString());
    EXPECT_DOUBLE_EQ(Ventana.Trabajo().ComCuotasEjercicioAnteriorTC, 0.0);
    EXPECT_NEAR(Importe(c94), Importe(c92), 1e-6);
}

// The month's picker after a new return: the twelve names, this month's
// chosen; the next one (the one before in December) picked with the arrow
// keys goes into the record's field. The picked name.
inline QString ElegirOtroMes(TFormModelo390Anterior &Ventana)
{
    auto *mes = Ventana.control<TqvDBComboBox>(QStringLiteral("qvDBComboBox_Mes"));
    EXPECT_NE(mes, nullptr);
    if (!mes)
        return {};
    QStringList items;
    for (int i = 0; i < mes->count(); ++i)
        items << mes->itemText(i);
    EXPECT_EQ(items, MesesFirmaModelo390());
    const int hoy = QDate::currentDate().month();
    EXPECT_EQ(mes->currentText(), MesesFirmaModelo390().at(hoy - 1));
    Ventana.PageControl1()->setCurrentIndex(0);
    mes->setFocus();
    EXPECT_TRUE(QTest::qWaitFor([&] { return mes->hasFocus(); }));
    QTest::keyClick(mes, hoy == 12 ? Qt::Key_Up : Qt::Key_Down);
    const QString elegido = MesesFirmaModelo390().at(hoy == 12 ? 10 : hoy);
    EXPECT_EQ(mes->currentText(), elegido);
    EXPECT_EQ(mes->Field() ? mes->Field()->asString() : QString(), elegido);
    QTest::keyClick(mes, Qt::Key_Tab);
    return elegido;
}

inline QString MesMostrado(TFormModelo390Anterior &Ventana)
{
    auto *mes = Ventana.control<TqvDBComboBox>(QStringLiteral("qvDBComboBox_Mes"));
    return mes ? mes->currentText() : QStringLiteral("(sin lista de meses)");
}

} // namespace anterior390
