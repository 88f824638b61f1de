// The saved chart as files: the SVG drawn from the plan (svg.js) and the PNG of that SVG drawn onto
// a canvas, or a reason when the browser gives no canvas that large.
export function svgBlob(file) {
  return new Blob([file.markup], {type: 'image/svg+xml'});
}

// The file drawn onto a canvas and handed to done as a PNG Blob, or to done(null, reason) when the
// browser cannot draw it: no canvas that large, no PNG from it (toBlob answers null), or the SVG not
// drawn as a picture.
export function pngFile(file, done) {
  const picture = new Image();
  const url = URL.createObjectURL(new Blob([file.markup], {type: 'image/svg+xml'}));
  const refused = () =>
    done(
      null,
      `The PNG could not be made in this browser (the chart is ${file.width} by ${file.height} pixels): ` +
        'save it as SVG instead.',
    );
  picture.onload = () => {
    URL.revokeObjectURL(url);
    const canvas = document.createElement('canvas');
    canvas.width = file.width;
    canvas.height = file.height;
    const context = canvas.getContext('2d');
    if (!context) {
      refused();
      return;
    }
    // A canvas past the browser's limits may throw rather than answer null.
    try {
      context.drawImage(picture, 0, 0);
      canvas.toBlob(png => (png ? done(png) : refused()), 'image/png');
    } catch {
      refused();
    }
  };
  picture.onerror = () => {
    URL.revokeObjectURL(url);
    refused();
  };
  picture.src = url;
}
