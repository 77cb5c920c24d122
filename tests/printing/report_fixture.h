#pragma once

// A small report over the company record and a memory dataset of lines:
// title, page header, sub-detail rows with amounts, page footer, summary.
#include "platform/dataset/Field.h"
#include "platform/dataset/MemoryDataSet.h"

#include <QByteArray>
#include <QString>

namespace report_fixture {

// Lines "Concepto 1" ... with amounts 1234.5 * n (negative for every 7th).
inline void fillLines(ds::MemoryDataSet &lines, int count)
{
    lines.setObjectName(QStringLiteral("tLineas"));
    if (lines.fieldCount() == 0) {
        lines.addField(QStringLiteral("CONCEPTO"), ds::FieldType::String, 30);
        lines.addField(QStringLiteral("IMPORTE"), ds::FieldType::Float);
    }
    lines.open();
    for (int n = 1; n <= count; ++n) {
        lines.append();
        lines.fieldByName(QStringLiteral("CONCEPTO")).setAsString(QStringLiteral("Concepto %1").arg(n));
        lines.fieldByName(QStringLiteral("IMPORTE")).setAsFloat(n % 7 == 0 ? -1234.5 * n : 1234.5 * n);
        lines.post();
    }
    lines.first();
}

// Ten rows per page over "tLineas"; the company's name in the title.
inline QByteArray listingTemplate()
{
    return QByteArrayLiteral(R"(<?xml version="1.0" encoding="UTF-8"?>
<report format="nubra7-report" title="Listado de prueba">
  <page width="210" height="297" left="15" top="15" right="15" bottom="15"/>
  <band kind="title" height="20">
    <field x="0" y="0" width="180" height="8" dataset="tEmpresas" field="NOMBREFISCAL_EMP" size="14" bold="true"/>
    <text x="0" y="10" width="180" height="6">Listado de conceptos</text>
  </band>
  <band kind="pageHeader" height="8">
    <text x="0" y="0" width="100" height="6" bold="true">Concepto</text>
    <text x="120" y="0" width="60" height="6" bold="true" align="right">Importe</text>
    <line x="0" y="7" width="180" height="0"/>
  </band>
  <band kind="subDetail" height="6" dataset="tLineas" rowsPerPage="10">
    <field x="0" y="0" width="100" height="6" dataset="tLineas" field="CONCEPTO"/>
    <field x="120" y="0" width="60" height="6" dataset="tLineas" field="IMPORTE" mask="#,##0.00" align="right"/>
  </band>
  <band kind="pageFooter" height="8">
    <pageNumber x="0" y="2" width="180" height="6" align="center">Página %1 de %2</pageNumber>
  </band>
  <band kind="summary" height="10">
    <box x="0" y="1" width="180" height="8"/>
    <text x="2" y="2" width="100" height="6">Fin del listado</text>
  </band>
</report>
)");
}

} // namespace report_fixture
