#pragma once
// The 2012 and 2011 windows side by side, for the tests that confirm a
// return in both layouts: a company of the year installed with a stand-in
// validator (2011) and browser (2012), the window of its layout, and the
// confirmation clicked as the user does.
#include "instalacion_xml_modelo390.h"

#include "app/Varios.h"
#include "components/qvBoton.h"
#include "modelo390/Modelo390_2011.h"
#include "modelo390/Modelo390_2012.h"
#include "modelo390/engine/FicheroXmlModelo390_2012.h"
#include "modelo390/engine/RegistroModelo390_2011.h"
#include "modelo390/engine/RegistroModelo390_2012.h"
#include "modelo390/engine/VolcadoXmlModelo390_2011.h"
#include "platform/xmldataset/XmlRecordLayout.h"
#include "support/RecordedUrls.h"

#include <QApplication>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace anterior390 {

// A 2011 or 2012 company installed with a stand-in validator and browser.
struct Capa {
    int ejercicio;
    std::function<std::unique_ptr<TFormModelo390Anterior>(TDatosModelo390 &)> ventana;
    // The dialogs one confirmation shows.
    QStringList avisos;
    // A stored return with these amounts, every other field empty.
    std::function<QByteArray(const QHash<QString, double> &)> guardada;
};

inline Capa capa2012()
{
    return {2012, [](TDatosModelo390 &d) { return std::make_unique<TFormModelo390_2012>(d); },
            {QStringLiteral("Aviso")}, [](const QHash<QString, double> &Importes) {
                const xmlds::XmlRecordLayout &r = RegistroModelo390_2012();
                ds::RecordValues v(int(r.fields().size()));
                for (auto it = Importes.begin(); it != Importes.end(); ++it)
                    v[r.indexOf(it.key())] = it.value();
                return ContenidoXmlModelo390_2012(v, {}, QStringLiteral("2012"));
            }};
}

inline Capa capa2011()
{
    return {2011, [](TDatosModelo390 &d) { return std::make_unique<TFormModelo390_2011>(d); },
            {QStringLiteral("Aviso"), QStringLiteral("AvisoNew")}, [](const QHash<QString, double> &Importes) {
                const xmlds::XmlRecordLayout &r = RegistroModelo390_2011();
                ds::RecordValues v(int(r.fields().size()));
                for (auto it = Importes.begin(); it != Importes.end(); ++it)
                    v[r.indexOf(it.key())] = QString::number(it.value(), 'g', 15);
                return VolcadoXmlModelo390_2011(v);
            }};
}

struct Instalacion : empresa390::InstalacionXmlModelo390 {
    explicit Instalacion(const Capa &c)
        : InstalacionXmlModelo390(c.ejercicio, c.ejercicio == 2011 ? QStringLiteral("B12345674") : QStringLiteral("B12345678"))
    {
        const QString validador = carpetaValidador.filePath(QStringLiteral("validador.sh"));
        QFile f(validador);
        f.open(QIODevice::WriteOnly);
        // It keeps what it was given, in the folder it is run in, and writes
        // the provisional PDF the window then offers.
        f.write("#!/bin/sh\nprintf '%s' \"$1\" > recibido.txt\nprintf '%%PDF' > '" + pdf().toUtf8() + "'\n");
        f.close();
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        GuardarClaveRegistro(ClaveRegistroPrograma, QStringLiteral("ValidadorModelo390"), validador, rdString);
        // The 2011 validator's offer of the PDF is declined.
        empresa.dialogos.setDefaultAnswer(0);
    }
    QString pdf() const { return QString(copia()).replace(QStringLiteral(".xml"), QStringLiteral("Borrador.pdf")); }
    // What the validator was given.
    QString recibido() const
    {
        return QString::fromUtf8(empresa390::leerFichero(carpetaValidador.filePath(QStringLiteral("recibido.txt"))));
    }

    QTemporaryDir carpetaValidador;
    RecordedUrls navegador;
};

// The text of the first element of that name after the first occurrence of
// Desde in the file; "(no está)" when there is none.
inline QString elemento(const QByteArray &Fichero, const char *Desde, const char *Nombre)
{
    const QString texto = QString::fromLatin1(Fichero);
    const qsizetype desde = texto.indexOf(QLatin1String(Desde));
    const QRegularExpression e(QStringLiteral("<%1>([^<]*)</%1>").arg(QLatin1String(Nombre)));
    const QRegularExpressionMatch m = e.match(texto, desde < 0 ? 0 : desde);
    return desde >= 0 && m.hasMatch() ? m.captured(1) : QStringLiteral("(no está)");
}

inline void confirmar(Instalacion &i, const Capa &c, TFormModelo390Anterior &Ventana)
{
    i.empresa.dialogos.clear();
    QTest::mouseClick(Ventana.control<TqvBoton>(QStringLiteral("qvBotonConfirmarDeclaracion")), Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_EQ(i.empresa.dialogos.kinds(), c.avisos) << i.empresa.dialogos.kinds().join(' ').toStdString();
}

} // namespace anterior390
