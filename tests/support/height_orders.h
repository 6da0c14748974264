#pragma once
// A catalog whose compositions follow the sash height, and generated orders
// of many single-sash positions on it, for the runs that must come out the
// same on one thread and on several.

#include "catalog/tdm.h"
#include "model/order.h"

#include <memory>

namespace kvf::test {

// The parameter codes the generated positions use: rebate 112 (12/20-9),
// backset 215 (15), double-sash type 302 (2) and opening type 401 (1).
void AddSashParams(TDM& dm);

// Currency 1 and complect C1: element E1 with article LOW up to a rebate
// height of 120 cm and HIGH above it (two pieces); E2 with two alternative
// articles from 100 to 130 cm (a choice is asked); E3 (TALL) from 160 cm,
// one more piece per 20 cm. The articles cost `price` plus the length of
// their code.
void AddHeightComplect(TDM& dm, double price = 1.5);

// An order of `count` positions with heights from 800 mm up in steps of 6 mm,
// starting `first` steps up; position `failing` (-1: none) names a complect
// no catalog has. Its dates are fixed, so two such orders differ only by what
// was done to them.
std::unique_ptr<TkvfOrder> HeightOrder(int count, int first = 0, int failing = -1);

} // namespace kvf::test
