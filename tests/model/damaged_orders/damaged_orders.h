#pragma once
// Damaged order files, each named for its fault, with the last error loading
// one shows (the order file's reader and an order window alike refuse them).

#include <string>

namespace kvf::test {

struct DamagedOrder {
    const char* file;
    const char* message;
};

inline const DamagedOrder kDamagedOrders[] = {
    {"empty.kfo370", "Ошибка загрузки заказа!\r\n(Неверная версия файла: \"\")"},
    {"version_not_a_date.kfo370", "Ошибка загрузки заказа!\r\n(Неверная версия файла: \"ab.cd.2019\")"},
    {"header_only.kfo370", "Ошибка загрузки заказа!\r\n(Неверная версия файла: \"26.1\")"},
    {"not_an_order.kfo370", "Ошибка загрузки заказа!\r\n(Неверная версия файла: \"\")"},
    {"truncated_in_position.kfo370",
     "Ошибка загрузки заказа!\r\n(Файл заказа поврежден: данные обрываются.)"},
    {"truncated_in_customer.kfo370",
     "Ошибка загрузки заказа!\r\n(Файл заказа поврежден: данные обрываются.)"},
};

inline std::string DamagedOrderFile(const DamagedOrder& damaged) {
    return std::string(KVF_SOURCE_DIR "/tests/model/damaged_orders/") + damaged.file;
}

} // namespace kvf::test
