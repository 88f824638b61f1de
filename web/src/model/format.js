// How the page writes what it shows: counts with their thousands apart, sizes in megabytes, shares in
// percent, and the console's bytes as text.

// A whole number as the page writes every count and time: 1,234,567.
export function formatCount(value) {
  return value.toLocaleString('en');
}

// A mean, to two decimals at most.
export function formatMean(value) {
  return value.toLocaleString('en', {maximumFractionDigits: 2});
}

export function megabytes(size) {
  return (size / 1048576).toFixed(1) + ' MB';
}

// A share as a percentage: to one decimal below 10, whole above.
export function percent(share) {
  const value = share * 100;
  return (value < 10 ? value.toFixed(1) : String(Math.round(value))) + '%';
}

// Text as a console shows it: a CR LF line end is one line break in the page.
export function asShown(bytes) {
  return new TextDecoder().decode(bytes).replace(/\r\n/g, '\n');
}
