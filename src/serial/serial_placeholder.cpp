// Keeps the library non-empty until its first adapter exists.
