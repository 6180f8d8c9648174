// The page: a chosen or dropped drawing converted in this page, twice (the LaTeX picture and
// its SVG), the picture shown, both offered for saving, and what the converter said.
// document.body.dataset.state is loading, ready, converting, done or failed, and
// dataset.status the exit status of the last conversion: tests and scripts rely on both.
'use strict';

(function () {
  const body = document.body;
  const fileInput = document.getElementById('vxt-file');
  const drop = document.getElementById('drop');
  const form = document.getElementById('options');
  const picture = document.getElementById('picture');
  const messages = document.getElementById('messages');
  const statusLine = document.getElementById('status');
  const saves = { tex: document.getElementById('save-tex'), svg: document.getElementById('save-svg') };

  let drawing = null;  // {name, bytes}
  let urls = [];
  let running = Promise.resolve();

  function setState(state) {
    body.dataset.state = state;
  }

  function options() {
    const words = [...form.querySelectorAll('input[name=word]:checked')].map((box) => box.value);
    return {
      name: drawing.name,
      scale: document.getElementById('scale').value.trim(),
      kanji: document.getElementById('kanji').value,
      words,
    };
  }

  function forgetResults() {
    for (const url of urls) URL.revokeObjectURL(url);
    urls = [];
    for (const link of Object.values(saves)) {
      link.removeAttribute('href');
      link.removeAttribute('download');
      link.setAttribute('aria-disabled', 'true');
    }
    picture.replaceChildren();
  }

  function offer(link, bytes, name, type) {
    const url = URL.createObjectURL(new Blob([bytes], { type }));
    urls.push(url);
    link.href = url;
    link.download = name;
    link.removeAttribute('aria-disabled');
    return url;
  }

  function note(text) {
    const p = document.createElement('p');
    p.className = 'note';
    p.textContent = text;
    picture.replaceChildren(p);
    picture.setAttribute('aria-label', text);
  }

  // Resolves once the image has been drawn, so that "done" means the picture is there.
  function show(url, name) {
    return new Promise((resolve, reject) => {
      const image = new Image();
      image.alt = 'The picture of ' + name;
      image.onload = () => resolve();
      image.onerror = () => reject(new Error('the SVG could not be shown'));
      image.src = url;
      picture.replaceChildren(image);
      picture.setAttribute('aria-label', 'The picture of ' + name);
    });
  }

  function report(status, text) {
    messages.textContent = text;
    statusLine.textContent = status === 0 ? 'Converted (exit status 0).'
      : status < 0 ? 'Not converted.' : 'Not converted: exit status ' + status + '.';
  }

  async function convert() {
    if (!drawing) return;
    setState('converting');
    forgetResults();
    note('Converting ' + drawing.name + '...');
    const started = performance.now();
    const tex = await vxtconv.convert(drawing.bytes, options());
    body.dataset.texMs = String(Math.round(performance.now() - started));
    body.dataset.status = String(tex.status);
    if (tex.status !== 0 || !tex.tex) {
      report(tex.status, tex.messages);
      note('No picture: the drawing could not be converted.');
      setState('failed');
      return;
    }
    const svgStarted = performance.now();
    const svg = await vxtconv.convert(drawing.bytes, { ...options(), svg: true });
    body.dataset.svgMs = String(Math.round(performance.now() - svgStarted));
    report(tex.status, tex.messages);
    offer(saves.tex, tex.tex, tex.name, 'application/x-tex');
    if (svg.status !== 0 || !svg.svg) {
      // The messages stay those of the .tex, as the native converter gives them.
      note('No picture: ' + svg.messages);
      setState('failed');
      return;
    }
    const url = offer(saves.svg, svg.svg, svg.name, 'image/svg+xml');
    await show(url, drawing.name);
    body.dataset.convertMs = String(Math.round(performance.now() - started));
    setState('done');
  }

  function convertInTurn() {
    running = running.then(convert).catch((error) => {
      // No run of the converter ended: there is no exit status to show.
      delete body.dataset.status;
      report(-1, String(error && error.message ? error.message : error));
      note('No picture: ' + (error && error.message ? error.message : error));
      setState('failed');
    });
    return running;
  }

  async function take(file) {
    if (!file) return;
    drawing = { name: file.name, bytes: new Uint8Array(await file.arrayBuffer()) };
    convertInTurn();
  }

  fileInput.addEventListener('change', () => take(fileInput.files[0]));
  form.addEventListener('submit', (event) => {
    event.preventDefault();
    convertInTurn();
  });
  form.addEventListener('change', convertInTurn);
  for (const name of ['dragenter', 'dragover']) {
    drop.addEventListener(name, (event) => {
      event.preventDefault();
      drop.classList.add('over');
    });
  }
  drop.addEventListener('dragleave', () => drop.classList.remove('over'));
  drop.addEventListener('drop', (event) => {
    event.preventDefault();
    drop.classList.remove('over');
    take(event.dataTransfer.files[0]);
  });

  vxtconv.load().then(
    () => setState('ready'),
    (error) => {
      report(-1, 'The converter could not be started: ' + error);
      setState('failed');
    });
})();
