#pragma once
// The look of the read-only lists of the docks (problems, fairness): whole rows selected one
// at a time, no editing, one line per row.
class QTableView;

// Rows of one height, so that the view stays fast with tens of thousands of lines; the last
// column takes the room that is left. Home, End, Page Up and Page Down move by lines.
void SetUpListTable(QTableView& List);
