// The update run's task table: which download task each ticked box calls, with
// its arguments, in the order the run visits them.
#pragma once

#include <vector>

struct UpdateTaskRow
{
    int Box = 0;
    // Calls the task with this row's arguments.
    void (*Run)(const UpdateTaskRow& row) = nullptr;
    int Number = 0;                // report number, calendar index
    int Exchange = 0;              // market-movers exchange: NYSE 1, NASDAQ 2, AMEX 3
    const char* Code = nullptr;    // statement kind, list code or fund key
    const char* Title = nullptr;   // status text or list title
};

// Rows in box order; boxes 44 to 49 and 59 have none.
const std::vector<UpdateTaskRow>& UpdateTaskTable();

// The row of a box, or null for a box without a task.
const UpdateTaskRow* FindUpdateTask(int box);
