#include "modelo390/engine/DeclaracionModelo390_2012.h"

#include "modelo390/engine/DocumentoXml.h"
#include "platform/system/Places.h"
#include "platform/xmldataset/XmlRecordLayout.h"
#include "platform/xmldataset/XmlRecordReader.h"

#include <QStringList>

#include <memory>
#include <vector>

namespace {

const QString Carpeta = QStringLiteral("Mod_Oficiales/Modelo390");

// The document's tree: groups in the order their first field comes.
struct Nodo {
    QString elemento;
    QString paso; // with occurrence, to tell groups of the same name apart
    int campo = -1;
    std::vector<std::unique_ptr<Nodo>> hijos;

    Nodo &hijo(const QString &Paso, const QString &Elemento)
    {
        for (auto &h : hijos) {
            if (h->paso == Paso)
                return *h;
        }
        hijos.push_back(std::make_unique<Nodo>());
        hijos.back()->paso = Paso;
        hijos.back()->elemento = Elemento;
        return *hijos.back();
    }
};

void escribir(DocumentoXml &Documento, const Nodo &Nodo, int Blancos, const xmlds::XmlRecordLayout &Registro,
              const ds::RecordValues &Valores)
{
    const QString elemento = Registro.elementName(Nodo.elemento);
    if (Nodo.campo >= 0) {
        const xmlds::XmlRecordField &campo = Registro.fields()[size_t(Nodo.campo)];
        Documento.Hoja(elemento, xmlds::xmlValueText(campo.kind, Valores.value(Nodo.campo)), Blancos, campo.name);
        return;
    }
    Documento.Abrir(elemento, Blancos);
    for (const auto &h : Nodo.hijos)
        escribir(Documento, *h, Blancos + 2, Registro, Valores);
    Documento.Cerrar(elemento, Blancos);
}

} // namespace

QString RutaDeclaracionModelo390(const QString &Nif, const QString &Ejercicio)
{
    return places::fileInFolder(places::programFolder() + Carpeta,
                                QStringLiteral("MOD390_%1_%2.xml").arg(Nif, Ejercicio));
}

QString RutaPlantillaModelo390(const QString &Ejercicio)
{
    return places::fileInFolder(places::programFolder() + Carpeta, QStringLiteral("MOD390_%1.xml").arg(Ejercicio));
}

QByteArray DocumentoRegistroXml(const xmlds::XmlRecordLayout &Registro, const ds::RecordValues &Valores)
{
    Nodo raiz;
    const std::vector<xmlds::XmlRecordField> &campos = Registro.fields();
    for (int i = 0; i < int(campos.size()); ++i) {
        const xmlds::XmlRecordField &campo = campos[size_t(i)];
        if (campo.path.isEmpty() || campo.kind == xmlds::XmlValueKind::Fragment)
            continue;
        if (xmlds::xmlValueText(campo.kind, Valores.value(i)).isEmpty())
            continue;
        Nodo *nodo = &raiz;
        for (const QString &paso : campo.path.split(QLatin1Char('/')))
            nodo = &nodo->hijo(paso, paso.section(QLatin1Char('['), 0, 0));
        nodo->campo = i;
    }
    DocumentoXml documento(Registro.root());
    for (const auto &h : raiz.hijos)
        escribir(documento, *h, 2, Registro, Valores);
    return documento.Bytes();
}
