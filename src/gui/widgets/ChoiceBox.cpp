/*
 * Fills a combo box from 8-bit texts and selects by value, converting the items back to 8-bit so
 * that FindChoice can compare them.
 */
#include "gui/widgets/ChoiceBox.h"

#include <QComboBox>

#include "core/gameparams/GameSettings.h"
#include "gui/painting/AnsiText.h"

void FillChoices(QComboBox* Box, const std::vector<std::string>& Choices) {
    Box->clear();
    for (const std::string& Choice : Choices)
        Box->addItem(FromAnsi(Choice));
}

void SelectChoice(QComboBox* Box, const std::string& Value) {
    std::vector<std::string> Items;
    for (int I = 0; I < Box->count(); ++I)
        Items.push_back(ToAnsi(Box->itemText(I)));
    Box->setCurrentIndex(FindChoice(Items, Value));
}

void SelectOrAddChoice(QComboBox* Box, const std::string& Value) {
    SelectChoice(Box, Value);
    // The index is negative when nothing matched; in a box of three items the added one gets index
    // 3.
    if (Box->currentIndex() < 0) {
        Box->addItem(FromAnsi(Value));
        Box->setCurrentIndex(Box->count() - 1);
    }
}
