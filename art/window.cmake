# The three window pictures, fixed to the top of modules/img.
ospra_render(OUT background.png SRC window/background.svg SIZE 1024 640)
ospra_render(OUT titleBar.png SRC window/titleBar.svg SIZE 1024 72)
ospra_render(OUT titleLogo.png SRC logo/titleLogo.svg SIZE 224 40 USES logo/emblem.svg logo/wordmark.svg logo/model.svg)
