// Speed of the order window's position list: one refresh of the rows of an
// order of 1,000 positions (target: under 50 ms), offscreen.

#include "model/construction.h"
#include "model/order.h"
#include "model/shape.h"
#include "ui/widgets/money_text.h"
#include "ui/widgets/position_list.h"

#include <QApplication>
#include <benchmark/benchmark.h>

#include <string>

namespace kvf {
namespace {

// The fields cycle, so the rows differ: Number 1 to 4, construction type and shape 0 to 2, width
// 700 to 1199, height fixed at 1400. X takes half the width and Y the rest; for example, i = 3
// gives B = 703, X = 351 and Y = 352.
void fillOrder(TkvfOrder& order, int count) {
    for (int i = 0; i < count; ++i) {
        TkvfConstruction& position = order.AddPosition();
        position.No = std::to_string(i + 1);
        position.Name = "Окно: Комплект штульповый";
        position.Number = 1 + i % 4;
        position.Cost = Money::FromRaw(12345678 + i);
        position.ConstrType = ShapeConstrType(i % 3);
        TkvfShapeSizes sizes;
        sizes.B = 700 + i % 500;
        sizes.H = 1400;
        sizes.Shape = static_cast<std::uint8_t>(i % 3);
        sizes.X = sizes.B / 2;
        sizes.Y = sizes.B - sizes.X;
        position.SetShape(sizes, 215);
    }
}

// The order is built once and the widget is shown once. Each iteration refills every row, selects
// the middle one and processes events, so the repaint is part of the time.
void BM_PositionListRefresh(benchmark::State& state) {
    TkvfOrder order;
    fillOrder(order, static_cast<int>(state.range(0)));
    TPositionList list;
    list.resize(900, 600);
    list.show();
    for (auto _ : state) {
        list.Fill(order, ShownCurrency{2, "руб."});
        list.SelectIndex(order.Count() / 2);
        QCoreApplication::processEvents();
    }
    // The items rate is in positions per second: the positions of one refresh times the
    // iterations.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PositionListRefresh)->Arg(1000)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace kvf

int main(int argc, char** argv) {
    // Always offscreen, whatever platform the environment names.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
