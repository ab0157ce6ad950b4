#pragma once
// Releases the process's audio renderer's device, so that no device made on
// a test's clock outlives the test.
void CloseGlobalRenderer();
