#pragma once

class CatalogoCasillas;

// What sets the box rules of the 2012 and 2011 layouts apart: both recompute
// quotas, totals and the settlement the same way over their own catalogue,
// and differ only in these few points.
struct ReglasModelo390Anterior {
    const CatalogoCasillas &catalogo;
    // The volume of the general regime (99) follows every changed box.
    bool recalcula99;
    // Boxes 97 and 98 are both set to 0 before the one the result's sign
    // chooses takes it; without it the other keeps its value.
    bool anula97y98;
    // Of the boxes of pages 2 to 4, only the rate rows' bases (a base with
    // a rate) recompute when left; otherwise every box open to the user (a
    // quota typed by hand is kept and re-added).
    bool soloBasesConTipo;
    // Leaving box 110 re-adds the volume (108), and a negative box 110 shows
    // in red; without it the box has no rule.
    bool casilla110;
    // The characters an amount keeps where the stored return holds it as
    // text (2011: 14, "-1234567890,12"); 0 where it holds a number.
    int anchoTexto = 0;
};
