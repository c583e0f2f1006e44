# The spa and the makeup played by touch through the real program, to the dress-up.
shellbright_playthrough_test(makeup)
