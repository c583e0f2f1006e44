# The whole game played by touch through the real program, from the title back home.
shellbright_playthrough_test(game)
