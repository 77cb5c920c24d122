#pragma once

class CatalogoCasillas;
class DatosFicheroModelo390;

// What the XML filing file of the years before 2015 files only with another
// box, refused at the confirmation naming the box rather than left out: a
// pro-rata row of page 7 holding a figure without its CNAE, and a substitute
// or rectifying return marked without the earlier return's number.
// RechazoModelo390 with the notice.
void ComprobarXmlModelo390(const DatosFicheroModelo390 &Filas, const CatalogoCasillas &Catalogo);
