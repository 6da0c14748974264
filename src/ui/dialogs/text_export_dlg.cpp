/*
 * Gives each of the two fixed-column text exports its supplier format, window title and order-name
 * field to the shared TPZExpDlg base, and sets an object name for each.
 */
#include "ui/dialogs/text_export_dlg.h"

#include "exports/supplier_format.h"

namespace kvf {

TPZExpTBMDlg::TPZExpTBMDlg(TAppContext& ctx, QWidget* parent)
    : TPZExpDlg(TbmFormat, ctx, "Экспорт \"ТБМ Навигатор\"", {"OrderNameEdit", "Наименование заявки"},
                parent) {
    setObjectName("PZExpTBMDlg");
}

TPZExpVorneDlg::TPZExpVorneDlg(TAppContext& ctx, QWidget* parent)
    : TPZExpDlg(VorneFormat, ctx, "Экспорт \"Ворне Бела\"", {"OrderNameEdit", "Наименование заявки"},
                parent) {
    setObjectName("PZExpVorneDlg");
}

} // namespace kvf
