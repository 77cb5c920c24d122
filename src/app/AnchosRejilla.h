#pragma once

class QTableView;

// Widens every column of the grid that cuts its title or one of the values
// it shows; a column is never narrowed. With FilaActivaResaltada, a value
// is also measured as the grid's highlighted active row paints it (bold).
void AjustarAnchosRejilla(QTableView &Rejilla, bool FilaActivaResaltada = false);
// The same now and again after every change of the grid's rows or values,
// once the events of that change are done: a value typed or loaded later
// is never cut either.
void MantenerAnchosRejilla(QTableView &Rejilla, bool FilaActivaResaltada = false);
