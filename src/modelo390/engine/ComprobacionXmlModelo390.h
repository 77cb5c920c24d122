#pragma once

class CatalogoCasillas;
class DatosFicheroModelo390;

// What the XML filing file of the years before 2015 files only with another
// box, refused at the confirmation naming the box rather than left out: a
// substitute or rectifying return marked without the earlier return's
// number, and any figure whose group the file opens by a text left empty
// (a pro-rata row's CNAE, the joint return's other half), or beside a text
// the file would write empty.
// RechazoModelo390 with the notice.
void ComprobarXmlModelo390(const DatosFicheroModelo390 &Filas, const CatalogoCasillas &Catalogo);
