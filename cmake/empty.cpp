// Lets a library exist before its first unit does.
