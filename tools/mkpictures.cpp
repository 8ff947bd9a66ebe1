// Placeholder until the pictures land.
int main() { return 0; }
