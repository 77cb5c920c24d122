#pragma once

class QTableView;

// Widens every column of the grid that cuts its title or one of the values
// it shows; a column is never narrowed.
void AjustarAnchosRejilla(QTableView &Rejilla);
