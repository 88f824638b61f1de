// flowshop's Gantt chart: one plan drawn as one row a job, with its tip, arrow keys and saved SVG and PNG.
'use strict';
/* exported Machines, GanttChart */

// The machines every job passes, in order; the page's summary names them too.
const Machines = ['A', 'B', 'C'];

// The chart of one plan, drawn into Gantt (emptied first) with its tip shown in Tip: Ordered and
// EndTimes are the engine's figures, Derived what derive.js makes of them. The page calls Draw,
// passes on the events of Gantt and the window, and saves the files it gets.
function GanttChart(Gantt, Tip, Ordered, EndTimes, Derived) {
  // One row a job, drawn in blocks as they scroll into view.
  const RowHeight = 20;
  const BlockRows = 100;
  const SvgSpace = 'http://www.w3.org/2000/svg';
  // What the last drawing holds: its scale and width, the rows' element and blocks drawn, and the
  // bar that takes the focus (job and machine), kept across drawings.
  const Chart = {Current: [0, 0]};

  // The chart's scale: a time's x in a chart Width wide, with the job labels on the left.
  function Scale(Width) {
    let Widest = 0;
    for (let Job = 0; Job < Derived.Count; Job++) Widest = Math.max(Widest, Ordered[Job * 4 + 3]);
    const Left = 8 * (String(Widest).length + 4) + 8;
    const Plot = Math.max(Width - Left - 24, 40);
    const Step = TickStep(Derived.Makespan, Math.max(1, Math.floor(Plot / 60)));
    const Unit = Plot / Math.max(Derived.Makespan, 1);
    return {Left, Width, Step, Unit, X: Time => Left + Time * Unit};
  }

  function AxisMarkup(Scale, Height) {
    let Marks = '';
    for (let Tick = 0; Tick <= Derived.Makespan; Tick += Scale.Step) {
      const X = Scale.X(Tick);
      Marks +=
        `<line x1="${X}" x2="${X}" y1="${Height - 6}" y2="${Height}"/>` +
        `<text x="${X}" y="${Height - 9}" text-anchor="middle">${Tick}</text>`;
    }
    return (
      `<line x1="${Scale.Left}" x2="${Scale.X(Derived.Makespan)}" y1="${Height}" y2="${Height}"/>` +
      `<text x="4" y="${Height - 9}">time</text>` +
      Marks
    );
  }

  // Rows From to To (working positions, 0 the first) at Height each; Focusable for the page.
  function RowsMarkup(Scale, From, To, Height, Top, Focusable) {
    const Bar = Math.max(Height - 6, 1);
    let Markup = '';
    for (let Job = From; Job < To; Job++) {
      const Y = Top + Job * Height;
      const Number = Ordered[Job * 4 + 3];
      if (Height >= 12) Markup += `<text x="4" y="${Y + Height / 2 + 4}" class="label">Job ${Number}</text>`;
      for (let Machine = 0; Machine < 3; Machine++) {
        const Start = Derived.Starts[Job * 3 + Machine];
        const End = EndTimes[Job * 3 + Machine];
        const X = Scale.X(Math.min(Start, End));
        const Width = Math.abs(End - Start) * Scale.Unit;
        const Name = Machines[Machine];
        Markup += `<rect class="bar ${Name.toLowerCase()}" x="${X}" y="${Y + 3}" width="${Width}" height="${Bar}"`;
        if (Focusable)
          Markup +=
            ` id="bar-${Job}-${Machine}" tabindex="-1" role="img" data-job="${Number}" data-machine="${Name}"` +
            ` aria-label="Job ${Number} on machine ${Name}: from ${Start} to ${End}"`;
        Markup += '/>';
        if (Width >= 12 && Height >= 12)
          Markup +=
            `<text x="${X + Width / 2}" y="${Y + Height / 2 + 4}" text-anchor="middle" ` +
            `class="on-${Name.toLowerCase()}" aria-hidden="true">${Name}</text>`;
      }
    }
    return Markup;
  }

  function DrawChart() {
    Gantt.textContent = '';
    const Width = Gantt.clientWidth;
    Chart.Scale = Scale(Width);
    Chart.Width = Width;
    Chart.Blocks = [];
    const Axis = document.createElementNS(SvgSpace, 'svg');
    Axis.setAttribute('class', 'axis');
    Axis.setAttribute('width', Width);
    Axis.setAttribute('height', 28);
    Axis.setAttribute('aria-hidden', 'true');
    Axis.innerHTML = AxisMarkup(Chart.Scale, 27);
    const Rows = document.createElementNS(SvgSpace, 'svg');
    Rows.setAttribute('class', 'rows');
    Rows.setAttribute('width', Width);
    Rows.setAttribute('height', Derived.Count * RowHeight);
    Rows.setAttribute('role', 'group');
    Rows.setAttribute(
      'aria-label',
      `Gantt chart of ${Derived.Count.toLocaleString('en')} jobs, all done at ` + Derived.Makespan.toLocaleString('en'),
    );
    Gantt.append(Axis, Rows);
    Chart.Rows = Rows;
    DrawVisible();
  }

  // Draws the blocks of rows in view (and one more each side) that are not drawn yet.
  function DrawVisible() {
    if (!Chart.Rows) return;
    const Top = Math.max(0, Gantt.scrollTop - 28);
    const First = Math.floor(Top / RowHeight / BlockRows) - 1;
    const Last = Math.floor((Top + Math.max(Gantt.clientHeight, 600)) / RowHeight / BlockRows) + 1;
    for (let Block = Math.max(First, 0); Block <= Last && Block * BlockRows < Derived.Count; Block++) DrawBlock(Block);
  }

  function DrawBlock(Block) {
    if (Chart.Blocks[Block]) return;
    const Group = document.createElementNS(SvgSpace, 'g');
    Group.innerHTML = RowsMarkup(
      Chart.Scale,
      Block * BlockRows,
      Math.min((Block + 1) * BlockRows, Derived.Count),
      RowHeight,
      0,
      true,
    );
    Chart.Rows.append(Group);
    Chart.Blocks[Block] = Group;
    const [Job, Machine] = Chart.Current;
    const Current = document.getElementById(`bar-${Job}-${Machine}`);
    if (Current) Current.setAttribute('tabindex', '0');
  }

  function ShowTip(Bar) {
    Tip.textContent = Bar.getAttribute('aria-label') + '.';
    Tip.hidden = false;
    const Box = Bar.getBoundingClientRect();
    const Around = Tip.offsetParent.getBoundingClientRect();
    Tip.style.left = Math.max(0, Math.min(Box.left - Around.left, Around.width - Tip.offsetWidth)) + 'px';
    Tip.style.top = Box.top - Around.top - Tip.offsetHeight - 4 + 'px';
  }

  // Arrow keys move between a job's bars (left, right) and between jobs (up, down).
  function MoveFocus(Event) {
    const Moves = {
      ArrowLeft: [0, -1],
      ArrowRight: [0, 1],
      ArrowUp: [-1, 0],
      ArrowDown: [1, 0],
      Home: [-Infinity, 0],
      End: [Infinity, 0],
    };
    if (!(Event.key in Moves) || !Event.target.id.startsWith('bar-')) return;
    Event.preventDefault();
    const [Rows, Steps] = Moves[Event.key];
    const Job = Math.min(Math.max(Chart.Current[0] + Rows, 0), Derived.Count - 1);
    const Machine = Math.min(Math.max(Chart.Current[1] + Steps, 0), 2);
    Event.target.setAttribute('tabindex', '-1');
    Chart.Current = [Job, Machine];
    DrawBlock(Math.floor(Job / BlockRows));
    const Next = document.getElementById(`bar-${Job}-${Machine}`);
    Next.setAttribute('tabindex', '0');
    Next.focus();
  }

  // The whole chart as a file of its own, its rows thin enough to stay under 16,000 pixels.
  function ChartFile() {
    const Width = 1000;
    const Height = Math.max(2, Math.min(RowHeight, Math.floor(16000 / Derived.Count)));
    const Scale1 = Scale(Width);
    const Total = 32 + Derived.Count * Height + 4;
    const Markup =
      `<svg xmlns="${SvgSpace}" width="${Width}" height="${Total}" viewBox="0 0 ${Width} ${Total}" ` +
      'font-family="sans-serif" font-size="12"><style>' +
      'text{fill:#222}line{stroke:#555}.a{fill:#0072b2}.b{fill:#e69f00}.c{fill:#009e73}' +
      'text.on-a{fill:#fff}text.on-b,text.on-c{fill:#000}</style>' +
      `<rect width="${Width}" height="${Total}" fill="#fff"/>` +
      AxisMarkup(Scale1, 28) +
      RowsMarkup(Scale1, 0, Derived.Count, Height, 32, false) +
      '</svg>';
    return {Markup, Width, Height: Total};
  }

  // The chart as an SVG file, and (to Then, once drawn) as a PNG file.
  function SvgFile() {
    return new Blob([ChartFile().Markup], {type: 'image/svg+xml'});
  }

  function PngFile(Then) {
    const File1 = ChartFile();
    const Picture = new Image();
    const Url = URL.createObjectURL(new Blob([File1.Markup], {type: 'image/svg+xml'}));
    Picture.onload = () => {
      const Canvas = document.createElement('canvas');
      Canvas.width = File1.Width;
      Canvas.height = File1.Height;
      Canvas.getContext('2d').drawImage(Picture, 0, 0);
      URL.revokeObjectURL(Url);
      Canvas.toBlob(Then, 'image/png');
    };
    Picture.src = Url;
  }

  // After a resize: drawn again when the width changed.
  function Resized() {
    if (Gantt.clientWidth !== Chart.Width) DrawChart();
  }

  return {Ordered, EndTimes, Derived, Draw: DrawChart, Resized, DrawVisible, ShowTip, MoveFocus, SvgFile, PngFile};
}
