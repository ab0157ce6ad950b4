"""Modules of the recorder simulator; see ../recorder-sim."""
