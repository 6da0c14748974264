#pragma once
// Damaged order files, each named for its fault: whether the order file's
// reader loads it all the same (what precedes the fault) and the last error it
// shows, and the last error of an order window, which refuses every one.

#include <string>

namespace kvf::test {

struct DamagedOrder {
    const char* file;
    bool loads;
    const char* message; // "" when the reader shows none
    const char* windowMessage;
};

inline const DamagedOrder kDamagedOrders[] = {
    {"empty.kfo370", false, "Ошибка загрузки заказа!\r\n(Неверная версия файла: \"\")",
     "Ошибка загрузки заказа!\r\n(Неверная версия файла: \"\")"},
    {"version_not_a_date.kfo370", false, "Ошибка загрузки заказа!\r\n(Неверная версия файла: \"ab.cd.2019\")",
     "Ошибка загрузки заказа!\r\n(Неверная версия файла: \"ab.cd.2019\")"},
    {"header_only.kfo370", false, "Ошибка загрузки заказа!\r\n(Неверная версия файла: \"26.1\")",
     "Ошибка загрузки заказа!\r\n(Неверная версия файла: \"26.1\")"},
    {"not_an_order.kfo370", false, "Ошибка загрузки заказа!\r\n(Неверная версия файла: \"\")",
     "Ошибка загрузки заказа!\r\n(Неверная версия файла: \"\")"},
    {"truncated_in_position.kfo370", true, "",
     "Ошибка загрузки заказа!\r\n(Файл заказа поврежден: данные обрываются.)"},
    {"truncated_in_customer.kfo370", true,
     "Ошибка чтения строки из потока!\r\nЗаказано: [6 символов], Считано: [2 символов]!",
     "Ошибка загрузки заказа!\r\n(Файл заказа поврежден: данные обрываются.)"},
};

inline std::string DamagedOrderFile(const DamagedOrder& damaged) {
    return std::string(KVF_SOURCE_DIR "/tests/model/damaged_orders/") + damaged.file;
}

} // namespace kvf::test
