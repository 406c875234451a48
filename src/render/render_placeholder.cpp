// Keeps the library non-empty until its first drawing routine exists.
