#pragma once

#include <memory>

class QWidget;

namespace kvarelon {

class TBirthListDocument;
class TChartRequests;
class TFamilyWindow;
class TToolkit;

// "Критические дни списка…": the family window over the list, made when first opened and a
// view of the list for as long as the list belongs to a file. A double click in it draws that
// person's chart through the chart requests.
class TFamilyCommand {
public:
    // The family window belongs to the window given.
    TFamilyCommand(QWidget& window, TBirthListDocument& list, TToolkit& toolkit,
                   TChartRequests& requests);
    ~TFamilyCommand();

    // Opens the window, or brings it to front; nothing while no list file is open.
    void FamilyDaysClick();
    // The main window closes: the family window would keep the program running on its own.
    void Close();

private:
    // The family window, while it is shown for a list file, takes the list's entries anew.
    void Refresh();

    QWidget& owner_;
    TBirthListDocument& list_;
    TToolkit& toolkit_;
    TChartRequests& requests_;
    std::unique_ptr<TFamilyWindow> window_;
};

} // namespace kvarelon
